// The secondary option alert of both families (wideedit's ndevm, alphaedit's
// nordm): twelve options that share one layout and differ in their group
// codes. The encoder writes entries 3, 7, 8 and 9; the decoder reads them all.
#pragma once

enum class Entry8 { unchanged, memm_arm_set, memm_cleared };
enum class Entry9 { low_cleared, display2, display2_extension, extension };

struct SecondaryRow {
    int group;                // entry 3 bits 5-7
    bool sets_bit1;           // entry 3 bit 1 (else cleared)
    bool clears_prompt_time;  // entry 7 bits 4-5
    Entry8 entry8;            // memm (bit 4) and secondary auto reset (bit 6)
    Entry9 entry9;            // bits 1-7: message display and extension flag
};

struct SecondaryCodec {
    SecondaryRow rows[12];
    int k_codes[12];           // entry 3 AND 0xE2 that each rule expects
    bool rule12_needs_d_zero;  // the last rule also wants entry 9 bits 6-7 clear
};

int store_secondary(const SecondaryCodec& codec, int d);
int read_secondary(const SecondaryCodec& codec);
