/*
 * Puts raw bit patterns into rom, either sweeping a field for decoders to be compared with their
 * tables or spreading one slot code over three planes.
 */
#include "decoder_cases.h"

#include "image/pager_image.h"

#include <gtest/gtest.h>

void check_decoders(const std::vector<DecoderCase>& cases) {
    for (const DecoderCase& c : cases) {
        // The list is indexed by field value, so width 3 needs eight indices; a mismatch ends the
        // whole run.
        ASSERT_EQ(c.indices.size(), std::size_t{1} << c.width) << c.name;
        const int mask = ((1 << c.width) - 1) << c.shift;
        for (int around : {0x00, 0xFF}) {
            for (int v = 0; v < (1 << c.width); ++v) {
                reset_pager_image();
                rom[c.entry] = (around & ~mask) | (v << c.shift);
                EXPECT_EQ(c.decode(), c.indices[v]) << c.name << " field value " << v;
            }
        }
    }
}

void set_planes(int first_plane, int group, int bit, int code) {
    for (int plane = 0; plane < 3; ++plane) {
        int& e = rom[first_plane + group + 2 * plane];
        // Code 5 sets the bit in planes 0 and 2 and clears it in plane 1.
        e = ((code >> plane) & 1) != 0 ? e | (1 << bit) : e & ~(1 << bit);
    }
}
