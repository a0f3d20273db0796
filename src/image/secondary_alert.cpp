/*
 * Encodes and decodes twelve alert options that spread over entries 3, 7, 8 and 9. Storing applies
 * one table row step by step; reading gathers the same bits and returns the first rule that fits.
 * Both take the family's tables from the codec, whose k_codes have to agree with the group and bit
 * 1 of its rows.
 */
#include "image/secondary_alert.h"

#include "image/option_fields.h"
#include "image/pager_image.h"

namespace {

// Bit 0, the field of unuend, survives in each case; display2 turns 0x81 into 0x41.
void store_entry9(Entry9 how) {
    switch (how) {
    case Entry9::low_cleared: clear_bits(9, 0xBE); break;  // bits 1-5 and 7
    case Entry9::display2: rom[9] = (rom[9] & 0x01) | 0x40; break;
    case Entry9::display2_extension: rom[9] = (rom[9] & 0x01) | 0xC0; break;
    case Entry9::extension: rom[9] = (rom[9] & 0xC1) | 0x80; break;  // bit 6 kept
    }
}

// Entry 9 bits 6-7 as a plain message display without extension.
bool plain(int d) { return d == 0x00 || d == 0x40; }

}  // namespace

int store_secondary(const SecondaryCodec& codec, int d) {
    if (d < 1 || d > 12) return -1;
    const SecondaryRow& row = codec.rows[d - 1];
    write_field({3, 5, 3}, row.group);
    if (row.sets_bit1)
        set_bits(3, 0x02);
    else
        clear_bits(3, 0x02);
    if (row.clears_prompt_time) clear_bits(7, 0x30);
    if (row.entry8 == Entry8::memm_arm_set) set_bits(8, 0x50);
    if (row.entry8 == Entry8::memm_cleared) clear_bits(8, 0x10);
    store_entry9(row.entry9);
    return d;
}

int read_secondary(const SecondaryCodec& codec) {
    // 0xE2 keeps the group and bit 1 and drops the other bits of the entry, which hold other alert
    // flags. Group 6 gives 0xC0.
    const int k = rom[3] & 0xE2;
    const bool p = (rom[7] & 0x30) != 0;  // a prompt alert time is set
    const int m = rom[8] & 0x50;
    const int d = rom[9] & 0xC0;
    const bool m_low = m == 0x00 || m == 0x40;
    const bool m_full = m == 0x50;
    const int* kc = codec.k_codes;
    if (k == kc[0] && !p && (m == 0 || (m == 0x40 && plain(d)))) return 1;
    if (k == kc[1] && !p && m_full && plain(d)) return 2;
    if (k == kc[2] && !p && m_low && plain(d)) return 3;
    if (k == kc[3] && !p && m_full && plain(d)) return 4;
    if (k == kc[4] && !p && m_low && plain(d)) return 5;
    if (k == kc[5] && !p && m_full && plain(d)) return 6;
    if (k == kc[6] && !p && m_full && d == 0x40) return 7;
    // Options 8 to 12 need a prompt alert time, so with that field at 0 the result is an earlier
    // option or -1.
    if (k == kc[7] && p && m_full && d == 0xC0) return 8;
    if (k == kc[8] && p && m_full && plain(d)) return 9;
    if (k == kc[9] && p && m_full && (d == 0x80 || d == 0xC0)) return 10;
    if (k == kc[10] && p && m_full && plain(d)) return 11;
    if (k == kc[11] && p && m_full && (!codec.rule12_needs_d_zero || d == 0)) return 12;
    return -1;
}
