// Factory defaults: one address (8), every option at its factory setting,
// blank messages, the standard inhibition codes, all through the encoders.
// Reads pauid (and, in wideedit, pajid through the alert frequencies).
#pragma once

int factory_defaults();  // returns 1

// Sets the baud-rate bit from pauid: brrc(1) for a 512- or 1200-baud model of
// this family, brrc(2) for its 2400-baud model; any other id leaves it alone.
void set_baud_bit_from_model();
