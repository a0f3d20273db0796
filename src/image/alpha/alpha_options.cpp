// The function settings that alphaedit encodes its own way.
#include "image/alpha/alpha_options.h"

#include "image/option_fields.h"
#include "image/options.h"
#include "image/pager_image.h"
#include "image/secondary_alert.h"

namespace {

// Bits 3-4 of entries 1 and 2 belong to no option; every store there clears them.
constexpr int unowned_bits = 0x18;

// Each field is entry, lowest bit and width: {1, 0, 2} is bits 0-1 of entry 1, next to the mode in
// bit 2.
constexpr BitField alertf_field{1, 0, 2};
constexpr BitField alertm_field{1, 2, 1};
constexpr BitField lvalertf_field{2, 0, 2};
constexpr BitField lvalertm_field{2, 2, 1};
constexpr int freq_values[] = {0, 1, 2, 3};
// Indexed by the stored bits, so it must stay the inverse of freq_values: index 4 stores 3, and
// element 3 gives 4 back.
constexpr int freq_indices[] = {1, 2, 3, 4};

constexpr int area_values[] = {3, 4, 5, 6, 7};  // from argument 0
// The codes are not in ascending order: argument 1 stores 3 and argument 2 stores 2.
constexpr int esc_values[] = {1, 3, 2};         // from argument 0
constexpr int memalt_values[] = {0, 1, 2, 3};   // from argument 0
constexpr int fwrd_values[] = {0, 1, 3};
constexpr int language_values[] = {7, 6, 5, 4};
// Codes 0 to 3 are no language and read as -1. Index 1 is stored as 7, and element 7 gives 1 back.
constexpr int language_indices[] = {-1, -1, -1, -1, 4, 3, 2, 1};
constexpr int printout_values[] = {1, 3};
// Codes 0 and 1 both read as index 1, although printout(1) writes code 1; code 2 is no setting.
constexpr int printout_indices[] = {1, 1, -1, 2};

// Low-voltage alert devices: group codes in bits 5-7, flags in entry 3.
constexpr int device_codes[] = {3, 1};
// The inverse of device_codes: code 3 is index 1, code 1 is index 2, and the other six codes read
// as -1.
constexpr int device_indices[] = {-1, 2, -1, 1, -1, -1, -1, -1};
// This group lies in entry 2, so its store also takes the mask of unowned bits; the group of
// lvadm_device lies in entry 5 and needs none.
constexpr FlaggedGroup lvadn_device{{2, 5, 3}, device_codes, device_indices, 0x08, true, unowned_bits};
constexpr FlaggedGroup lvadm_device{{5, 5, 3}, device_codes, device_indices, 0x10, false};

// Primary option alert: entry 1 bits 3-7, flag entry 3 bit 0, entry 8 bits.
constexpr BitField primary_high{1, 3, 5};
// Reads use this narrower field, so whatever stands in bits 3-4 does not affect the decoded index,
// while writes through primary_high set those bits as well.
constexpr BitField primary_group{1, 5, 3};
constexpr int primary_flag = 0x01;
constexpr int esc_step_bit = 0x08;  // entry 8 bit 3
constexpr int memn_bit = 0x20;
constexpr int arn_bit = 0x80;

using enum Entry8;
using enum Entry9;

// Settings share group codes, so the flags and linked bits must tell them apart: rows 1 and 2 both
// have group 2 and differ only in memm_cleared against memm_arm_set, while row 9 has group 2 with
// the second flag false. Each k_codes value is its row's group shifted left by 5, plus 0x02 where
// the first flag is true: row 12 gives 3 << 5 | 0x02 = 0x62. A changed group therefore has to be
// changed in both tables.
constexpr SecondaryCodec secondary = {
    .rows = {{2, false, true, memm_cleared, low_cleared},
             {2, false, true, memm_arm_set, low_cleared},
             {3, false, true, memm_cleared, low_cleared},
             {3, false, true, memm_arm_set, low_cleared},
             {6, false, true, memm_cleared, low_cleared},
             {6, false, true, memm_arm_set, low_cleared},
             {0, false, true, memm_arm_set, display2},
             {1, false, false, memm_arm_set, display2_extension},
             {2, false, false, memm_arm_set, low_cleared},
             {3, false, false, memm_arm_set, extension},
             {3, false, false, memm_arm_set, low_cleared},
             {3, true, false, memm_arm_set, low_cleared}},
    .k_codes = {0x40, 0x40, 0x60, 0x60, 0xC0, 0xC0, 0x00, 0x20, 0x40, 0x60, 0x60, 0x62},
    .rule12_needs_d_zero = true,
};

}  // namespace

int area(int d) { return store_coded(area_field, 0, area_values, d); }
int esc(int d) { return store_coded(esc_field, 0, esc_values, d); }
int memalt(int d) { return store_coded(memalt_field, 0, memalt_values, d); }
// Counts from 1, unlike the three encoders above: fwrd(1) stores 0, but memalt(1) stores 1.
int fwrd(int d) { return store_coded(fwrd_field, 1, fwrd_values, d); }

int alertf(int d) { return store_coded(alertf_field, 1, freq_values, d, unowned_bits); }
int ralertf() { return read_coded(alertf_field, freq_indices); }
int alertm(int d) { return store_coded(alertm_field, 1, first_is_0, d, unowned_bits); }
int ralertm() { return read_coded(alertm_field, first_is_0_index); }
int lvalertf(int d) { return store_coded(lvalertf_field, 1, freq_values, d, unowned_bits); }
int rlvalertf() { return read_coded(lvalertf_field, freq_indices); }
int lvalertm(int d) { return store_coded(lvalertm_field, 1, first_is_0, d, unowned_bits); }
int rlvalertm() { return read_coded(lvalertm_field, first_is_0_index); }
int language(int d) { return store_coded(language_field, 1, language_values, d); }
int rlanguage() { return read_coded(language_field, language_indices); }
int printout(int d) { return store_coded(printout_field, 1, printout_values, d); }
int rprintout() { return read_coded(printout_field, printout_indices); }

int lvadn(int d) { return store_flagged(lvadn_device, d); }
int rlvadn() { return read_flagged(lvadn_device); }
int lvadm(int d) { return store_flagged(lvadm_device, d); }
int rlvadm() { return read_flagged(lvadm_device); }

// Primary option alert, from argument 0: indices 1 to 4 are group 3 with the
// flag, 5 is group 6 without it. Indices 3 and 4 set the escalation step bit.
int nordn(int d) {
    // Refused before the first write, so a bad argument leaves entries 1, 3 and 8 as they were.
    if (d < 0 || d > 4) return -1;
    // The field starts at bit 3, hence the shift: 0x60 >> 3 = 12 puts 3 into bits 5-7 and zeros
    // into bits 3-4.
    write_field(primary_high, d == 4 ? 0xC0 >> 3 : 0x60 >> 3);
    if (d == 4)
        clear_bits(3, primary_flag);
    else
        set_bits(3, primary_flag);
    // Cases 0 and 2 leave arn_bit alone, and rnordn does not test it for them. Where memn_bit is
    // set, arn_bit has to be set too, or the setting reads back as -1.
    switch (d) {
    case 0: clear_bits(8, esc_step_bit | memn_bit); break;
    case 1:
        clear_bits(8, esc_step_bit);
        set_bits(8, memn_bit | arn_bit);
        break;
    case 2:
        set_bits(8, esc_step_bit);
        clear_bits(8, memn_bit);
        break;
    case 3: set_bits(8, esc_step_bit | memn_bit | arn_bit); break;
    // Argument 4 has the same entry 8 bits as argument 1; only the group and the flag distinguish
    // them.
    default:
        clear_bits(8, esc_step_bit);
        set_bits(8, memn_bit | arn_bit);
        break;
    }
    return d + 1;
}

// Gives the index nordn returned, or -1 for a mix of bits it does not produce, such as group 3
// with the flag and 0x20 in entry 8.
int rnordn() {
    const int e = rom[8];
    const int group = read_field(primary_group);
    const bool flag = (rom[3] & primary_flag) != 0;
    if (group == 3 && flag) {
        if ((e & 0x28) == 0) return 1;
        if ((e & 0xA8) == 0xA0) return 2;
        // Bit 2 may have either value, so 0x08 and 0x0C both count as index 3; the next test
        // accepts it the same way for index 4.
        if ((e & 0x2C) == 0x08 || (e & 0x2C) == 0x0C) return 3;
        if ((e & 0xAC) == 0xA8 || (e & 0xAC) == 0xAC) return 4;
        return -1;
    }
    if (group == 6 && !flag && (e & 0xA8) == 0xA0) return 5;
    return -1;
}

int nordm(int d) { return store_secondary(secondary, d); }
int rnordm() { return read_secondary(secondary); }
