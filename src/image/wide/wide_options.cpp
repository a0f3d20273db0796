// The function settings that wideedit encodes its own way.
#include "image/wide/wide_options.h"

#include "image/family.h"
#include "image/model.h"
#include "image/option_fields.h"
#include "image/options.h"
#include "image/pager_image.h"
#include "image/secondary_alert.h"

namespace {

// Alert frequency codes per encoding family, index 1..4.
constexpr BitField altf_field{1, 0, 4};
constexpr BitField lvaf_field{2, 0, 4};
// The same stored value means different indices in the two encodings: 9 is index 1 at 512 baud but
// index 2 at 1200, and 5 is index 3 or 4. Reading therefore needs the table that was used for
// storing.
constexpr int freq512[] = {9, 7, 5, 4};
constexpr int freq1200[] = {11, 9, 6, 5};
constexpr int freq512_indices[] = {-1, -1, -1, -1, 4, 3, -1, 2, -1, 1, -1, -1, -1, -1, -1, -1};
constexpr int freq1200_indices[] = {-1, -1, -1, -1, -1, 4, 3, -1, -1, 2, -1, 1, -1, -1, -1, -1};

constexpr BitField altm_field{1, 4, 1};
constexpr BitField lvam_field{2, 4, 1};
// Bit 7 of entry 9 is also written by every ndevm store, so crp has to be stored afterwards for
// its value to last.
constexpr BitField crp_field{9, 7, 1};

// Field values 0 to 2 are not used: area(2) stores 4, and rarea turns 4 back into 2.
constexpr int area_values[] = {3, 4, 5, 6, 7};
constexpr int esc_values[] = {1, 3, 2};
constexpr int memalt_values[] = {0, 1, 2, 3};
constexpr int fwrd_values[] = {2, 1, 3};
constexpr int prout_values[] = {1, 2, 3};
// Field value 0 is never stored by prout but reads as index 1.
constexpr int prout_indices[] = {1, 1, 2, 3};
// Index and field value add up to 8: lang(1) stores 7 and lang(8) stores 0.
constexpr int lang_values[] = {7, 6, 5, 4, 3, 2, 1, 0};
constexpr int lang_indices[] = {8, 7, 6, 5, 4, 3, 2, 1};

// Group codes of the alert devices (bits 5-7) and their flags in entry 3.
constexpr BitField primary_group{1, 5, 3};
constexpr int primary_flag = 0x01;  // entry 3 bit 0
constexpr int device_codes[] = {6, 4};
constexpr int device_indices[] = {-1, -1, -1, -1, 2, -1, 1, -1};
// The two flags have opposite sense: ldevn sets bit 3 of entry 3, ldevm clears bit 4. ldevn(1)
// also puts group 6 into the top of entry 2 as 0xC0.
constexpr FlaggedGroup ldevn_device{{2, 5, 3}, device_codes, device_indices, 0x08, true};
constexpr FlaggedGroup ldevm_device{{5, 5, 3}, device_codes, device_indices, 0x10, false};

// Entry 8 bits the primary option alert changes: escalation time, memn, arn.
constexpr int esc_bits = 0x0C;
constexpr int memn_bit = 0x20;
constexpr int arn_bit = 0x80;

// The encoding family (`pajid`) of this family's model of that baud rate.
int encoding_of(int baud) {
    const FamilyModel* model = model_with_baud(baud);
    return model != nullptr ? model->encoding_family : -1;
}

bool encoded_as(int baud) { return pajid == encoding_of(baud); }

// Picks the table from pajid at the time of the call, so pajid must be set first; while it is
// still 0, nothing is stored and the result is -1. The 2400-baud model has encoding family 100 and
// so uses the 1200-baud codes.
int store_frequency(BitField f, std::span<const int> codes512, std::span<const int> codes1200, int d) {
    if (encoded_as(512)) return store_coded(f, 1, codes512, d);
    if (encoded_as(1200)) return store_coded(f, 1, codes1200, d);
    return -1;
}

int read_frequency(BitField f) {
    if (encoded_as(512)) return read_coded(f, freq512_indices);
    if (encoded_as(1200)) return read_coded(f, freq1200_indices);
    return -1;
}

}  // namespace

int area(int d) { return store_coded(area_field, 1, area_values, d); }
int esc(int d) { return store_coded(esc_field, 1, esc_values, d); }
int memalt(int d) { return store_coded(memalt_field, 1, memalt_values, d); }
int fwrd(int d) { return store_coded(fwrd_field, 1, fwrd_values, d); }

// The variants with a baud rate in their name ignore pajid; altfad and lvafad choose by it.
int altf512(int d) { return store_coded(altf_field, 1, freq512, d); }
int raltf512() { return read_coded(altf_field, freq512_indices); }
int altf1200(int d) { return store_coded(altf_field, 1, freq1200, d); }
int raltf1200() { return read_coded(altf_field, freq1200_indices); }
int lvaf512(int d) { return store_coded(lvaf_field, 1, freq512, d); }
int rlvaf512() { return read_coded(lvaf_field, freq512_indices); }
int lvaf1200(int d) { return store_coded(lvaf_field, 1, freq1200, d); }
int rlvaf1200() { return read_coded(lvaf_field, freq1200_indices); }
int altfad(int d) { return store_frequency(altf_field, freq512, freq1200, d); }
int raltfad() { return read_frequency(altf_field); }
int lvafad(int d) { return store_frequency(lvaf_field, freq512, freq1200, d); }
int rlvafad() { return read_frequency(lvaf_field); }

int altm(int d) { return store_coded(altm_field, 1, first_is_0, d); }
int raltm() { return read_coded(altm_field, first_is_0_index); }
int lvam(int d) { return store_coded(lvam_field, 1, first_is_0, d); }
int rlvam() { return read_coded(lvam_field, first_is_0_index); }
int prout(int d) { return store_coded(printout_field, 1, prout_values, d); }
int rprout() { return read_coded(printout_field, prout_indices); }
int lang(int d) { return store_coded(language_field, 1, lang_values, d); }
int rlang() { return read_coded(language_field, lang_indices); }
int crp(int d) { return store_coded(crp_field, 1, on_is_1, d); }
int rcrp() { return read_coded(crp_field, on_is_1_index); }

int ldevn(int d) { return store_flagged(ldevn_device, d); }
int rldevn() { return read_flagged(ldevn_device); }
int ldevm(int d) { return store_flagged(ldevm_device, d); }
int rldevm() { return read_flagged(ldevm_device); }

// Primary option alert: group 6 with the flag, plus the escalation, recall
// (memn) and primary auto reset bits of entry 8 per index.
int ndevn(int d) {
    if (d < 1 || d > 4) return -1;
    write_field(primary_group, 6);
    set_bits(3, primary_flag);
    // Options 1 and 2 zero the escalation field; 3 and 4 keep it, and the decoder tells them from
    // the first two only by a value of 2 or 3 there. With esc(1) stored, ndevn(3) therefore reads
    // back as 1.
    switch (d) {
    case 1: clear_bits(8, esc_bits | memn_bit); break;
    case 2:
        clear_bits(8, esc_bits);
        set_bits(8, memn_bit | arn_bit);
        break;
    case 3: clear_bits(8, memn_bit); break;
    default: set_bits(8, memn_bit | arn_bit); break;
    }
    return d;
}

int rndevn() {
    if (read_field(primary_group) != 6 || (rom[3] & primary_flag) == 0) return -1;
    // 0x2C covers recall and escalation, and 0xAC adds primary auto reset. After option 1, a later
    // esc(2) stores 3, making the masked bits 0x0C, which reads as option 3. Recall set without
    // primary auto reset fits no rule and gives -1.
    const int e = rom[8];
    if ((e & 0x2C) == 0x00 || (e & 0x2C) == 0x04) return 1;
    if ((e & 0xAC) == 0xA0 || (e & 0xAC) == 0xA4) return 2;
    if ((e & 0x2C) == 0x08 || (e & 0x2C) == 0x0C) return 3;
    if ((e & 0xAC) == 0xA8 || (e & 0xAC) == 0xAC) return 4;
    return -1;
}

namespace {

using enum Entry8;
using enum Entry9;

// Options 2 and 9, 4 and 11, and 6 and 12 differ only in clearing the prompt alert time, so the
// later one of each pair reads back only with memalt 2 to 4 stored. No row sets bit 1, so each
// k_codes value is the row's group shifted left by 5: group 3 gives 0x60. A changed group needs
// its k_codes value changed too.
constexpr SecondaryCodec secondary = {
    .rows = {{2, false, true, unchanged, low_cleared},
             {2, false, true, memm_arm_set, low_cleared},
             {6, false, true, unchanged, low_cleared},
             {6, false, true, memm_arm_set, low_cleared},
             {3, false, true, unchanged, low_cleared},
             {3, false, true, memm_arm_set, low_cleared},
             {0, false, true, memm_arm_set, display2},
             {4, false, false, memm_arm_set, display2_extension},
             {2, false, false, memm_arm_set, low_cleared},
             {6, false, false, memm_arm_set, extension},
             {6, false, false, memm_arm_set, low_cleared},
             {3, false, false, memm_arm_set, low_cleared}},
    .k_codes = {0x40, 0x40, 0xC0, 0xC0, 0x60, 0x60, 0x00, 0x80, 0x40, 0xC0, 0xC0, 0x60},
    .rule12_needs_d_zero = false,
};

}  // namespace

int ndevm(int d) { return store_secondary(secondary, d); }
int rndevm() { return read_secondary(secondary); }
