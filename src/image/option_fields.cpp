/*
 * Packs option fields into entries of rom and unpacks them again. Table-driven stores check the
 * argument first, then go through write_field. Flagged groups take the same path and add one bit
 * of entry 3.
 */
#include "image/option_fields.h"

#include "image/pager_image.h"

int read_field(BitField f) { return (rom[f.entry] & f.mask()) >> f.shift; }

void write_field(BitField f, int value) {
    // Bits of value beyond the field's width are masked off.
    rom[f.entry] = (rom[f.entry] & ~f.mask()) | ((value << f.shift) & f.mask());
}

void set_bits(int entry, int mask) { rom[entry] = (rom[entry] | mask) & 0xFF; }

void clear_bits(int entry, int mask) { rom[entry] &= ~mask & 0xFF; }

int store_coded(BitField f, int first, std::span<const int> values, int d, int also_clear) {
    const int at = d - first;
    if (d < first || at >= static_cast<int>(values.size())) return -1;
    write_field(f, values[at]);
    if (also_clear != 0) clear_bits(f.entry, also_clear);
    return at + 1;
}

int read_coded(BitField f, std::span<const int> indices) {
    const int v = read_field(f);
    return v < static_cast<int>(indices.size()) ? indices[v] : -1;
}

int store_flagged(const FlaggedGroup& g, int d) {
    // Checked before the flag is touched, so a rejected index leaves both entry 3 and the group
    // code as they were.
    if (d < 1 || d > static_cast<int>(g.codes.size())) return -1;
    if (g.flag_set)
        set_bits(3, g.flag);
    else
        clear_bits(3, g.flag);
    return store_coded(g.group, 1, g.codes, d, g.also_clear);
}

int read_flagged(const FlaggedGroup& g) {
    const bool flag_on = (rom[3] & g.flag) != 0;
    return flag_on == g.flag_set ? read_coded(g.group, g.indices) : -1;
}
