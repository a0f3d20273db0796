// The plain data in which the two families' codecs differ; each family
// defines `codec_family` once (wide/, alpha/) and the common codec reads it.
#pragma once

struct CodecFamily {
    // rma3..rma6 add this to the function bits (0 or 1).
    int subaddress_base;
    // Mail drop mode: plane bits per index 1..4 (bit 0 = first plane entry,
    // bit 1 = second, bit 2 = third) and the index of each of the 8 codes.
    int maildrop_codes[4];
    int maildrop_indices[8];
    // The inhibition-code encoders clear their entry before the range check.
    bool code_cleared_first;
};

extern const CodecFamily codec_family;
