// Factory defaults: one address (8), every option at its factory setting,
// blank messages, the standard inhibition codes, all through the encoders.
// Reads pauid (and, in wideedit, pajid through the alert frequencies).
#pragma once

int factory_defaults();  // returns 1
