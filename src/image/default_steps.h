// The parts of the factory defaults that both families load alike; each
// family's factory_defaults runs them around its own option sequence.
#pragma once

// The family's own option sequence, between the addresses and the codes.
void load_default_options();

// Edit strings and their wire images (messages, password, code strings).
void load_default_texts();
// Address 1 = 8, addresses 2 to 6 cleared (address 1 first).
void load_default_addresses();
// The inhibition codes from their edit strings, SOH, HED, INH, CAN, STX.
void load_default_codes();

// Option groups both families store alike, in the order of the sequence.
void load_default_resets();           // auto resets, memm, memn, escalation time
void load_default_switches();         // screen reset .. erase tone only messages
void load_default_maildrop();         // all twelve slots, then the two numbering options
void load_default_datatypes();        // all twelve slots
void load_default_message_options();  // message length .. power-on message change
