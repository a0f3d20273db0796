// Bit-field helpers of the option codec: every option owns one field of the
// system data block, an encoder table (argument -> field value) and a decoder
// table (field value -> index). Shared by the common and the family codecs.
#pragma once

#include <span>

struct BitField {
    int entry;  // system data block entry
    int shift;  // lowest bit of the field
    int width;  // number of bits
    constexpr int mask() const { return ((1 << width) - 1) << shift; }
};

// The field's value, shifted down to bit 0.
int read_field(BitField f);
// Stores value into the field; the other bits of the entry are kept.
void write_field(BitField f, int value);
void set_bits(int entry, int mask);
void clear_bits(int entry, int mask);

// Encoder of a table option. Arguments first, first + 1, ... select
// values[0], values[1], ...; returns the 1-based index (argument - first + 1)
// or -1 without touching anything for an argument outside the table.
// also_clear: further bits of the same entry that every store clears.
int store_coded(BitField f, int first, std::span<const int> values, int d, int also_clear = 0);
// Decoder of a table option: indices[field value], -1 marking invalid codes.
int read_coded(BitField f, std::span<const int> indices);

// A three-bit alert-device group code that goes with a flag bit of entry 3:
// the store writes the code and sets (or clears) the flag; the decoder reads
// the code only while the flag is as the store leaves it.
struct FlaggedGroup {
    BitField group;
    std::span<const int> codes;    // per index 1, 2, ...
    std::span<const int> indices;  // per code, -1 = invalid
    int flag;                      // mask in entry 3
    bool flag_set;
    int also_clear = 0;  // further bits of the group's entry
};

int store_flagged(const FlaggedGroup& g, int d);
int read_flagged(const FlaggedGroup& g);

// The tables of the common two-state options.
inline constexpr int on_is_1[] = {1, 0};        // index 1 stores 1, index 2 stores 0
inline constexpr int on_is_1_index[] = {2, 1};  // field 0 -> 2, 1 -> 1
inline constexpr int first_is_0[] = {0, 1};     // index 1 stores 0, index 2 stores 1
inline constexpr int first_is_0_index[] = {1, 2};

// Fields shared by the two families' encoders of one option.
inline constexpr BitField area_field{4, 0, 3};
inline constexpr BitField fwrd_field{7, 0, 2};
inline constexpr BitField memalt_field{7, 4, 2};
inline constexpr BitField esc_field{8, 2, 2};
inline constexpr BitField printout_field{4, 3, 2};  // wideedit's prout
inline constexpr BitField language_field{6, 0, 3};  // wideedit's lang
