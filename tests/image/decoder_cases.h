// Decoder tables: every value of an option's field and the index it reads as.
#pragma once

#include <vector>

struct DecoderCase {
    const char* name;
    int (*decode)();
    int entry, shift, width;
    std::vector<int> indices;  // one per field value, -1 = invalid code
};

// Writes every field value over an image of ones and of zeros around it and
// compares the decoder's answer.
void check_decoders(const std::vector<DecoderCase>& cases);

// Slot codes of the three bit planes (bit 0 = first plane) of slot 1A and
// slot 6, for the data type (planes 16) and mail drop (planes 22) decoders.
void set_planes(int first_plane, int group, int bit, int code);
