// The parts of the factory defaults that both families load alike; each
// family's factory_defaults runs them around its own option sequence.
#pragma once

// Edit strings and their wire images (messages, password, code strings).
void load_default_texts();
// Address 1 = 8, addresses 2 to 6 cleared (address 1 first).
void load_default_addresses();
// The inhibition codes from their edit strings, SOH, HED, INH, CAN, STX.
void load_default_codes();
