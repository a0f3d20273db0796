// What the read/write dialogue and the batch do differently per pager family:
// plain data, defined once by each family's part.
#pragma once

struct DialogueFamily {
    // Model ids whose baud-rate bit is set after a read (brrc 1), and the one
    // whose bit is cleared (brrc 2); any other model leaves the bit alone.
    int baud_bit_set_models[2];
    int baud_bit_clear_model;
    // The address screen's subaddress for the encoders is rma3..rma6 minus this.
    int subaddress_offset;
    // The confirmation question of the batch setup.
    const char* confirm_text;
    // A typed current password equal to this (any case) sends four zero bytes
    // instead; null when the family has no such code.
    const char* clear_password;
    // A read forgets the new write password by zeroing every byte, not just
    // the first.
    bool zero_whole_password;
};

const DialogueFamily& dialogue_family();
