// Pages 5 to 8 (message options, preset message options, preset messages)
// and page 12 (message display options).
#include <array>

#include "forms/fields.h"
#include "forms/fields_common.h"
#include "image/family.h"
#include "image/options.h"
#include "image/pager_image.h"
#include "image/texts.h"

namespace {

// Used for the power-on text and the ten preset messages; each buffer given to text_field must
// have room for an entry of this width.
constexpr int message_width = 16;

// A text copy routine as the store routine of its field (it cannot refuse).
template <void (*Copy)()>
int copied() {
    // Passing the routine as a template argument gives each one a store function of its own, with
    // no state to carry along.
    Copy();
    return 1;
}

void page06_keys(int, int* key) {
    // The two fields lie one above the other.
    if (*key == page_keys::up) *key = page_keys::left;
    // inc_field1 sees the replaced key: Up (72) arrives as Left (75) and Down (80) as Right (77).
    // Other keys pass unchanged.
    if (*key == page_keys::down) *key = page_keys::right;
}

std::array<page_field, 5> page05_fields(LabelTable onoff_t, LabelTable calltime_t) {
    // The position in the array is the field number that run_page hands to mess_area, so
    // reordering would attach the wrong help: the power-on switch is field 2 and its text field 3.
    return {
        toggle_field(31, 2, onoff_t, 2, rrpchk, rpchk),
        // The repeat page inhibit encoder counts from 0.
        toggle_field(69, 2, calltime_t, 4, rrpih, rpih, 0),
        toggle_field(21, 6, onoff_t, 2, rpwron, pwron),
        text_field(58, 6, pwr01.data(), message_width, copied<pwrwrd>),
        toggle_field(17, 9, onoff_t, 2, rclkdsp, clkdsp),
    };
}

std::array<page_field, 2> page06_fields(LabelTable msgfunc_t, LabelTable msgcode_t) {
    return {
        toggle_field(35, 4, msgfunc_t, 3, rfwrd, fwrd),
        toggle_field(31, 8, msgcode_t, 2, rwrdcnv, wrdcnv),
    };
}

std::array<page_field, 6> page07_fields() {
    // Fields run left to right, then down, so field n edits preset message n + 1. Field 2 at (15,
    // 6) is message 3, the number preset_entry puts in its help.
    return {
        text_field(15, 3, tei01.data(), message_width, copied<tei0>),
        text_field(58, 3, tei03.data(), message_width, copied<tei1>),
        text_field(15, 6, tei05.data(), message_width, copied<tei2>),
        text_field(58, 6, tei07.data(), message_width, copied<tei3>),
        text_field(15, 9, tei09.data(), message_width, copied<tei4>),
        text_field(58, 9, tei011.data(), message_width, copied<tei5>),
    };
}

// No middle row: Down from field 0 lands on field 2.
std::array<page_field, 4> page08_fields() {
    // The numbering goes on from page 7: field 0 is preset message 7 and field 3 is message 10.
    return {
        text_field(15, 3, tei013.data(), message_width, copied<tei6>),
        text_field(58, 3, tei015.data(), message_width, copied<tei7>),
        text_field(15, 9, tei017.data(), message_width, copied<tei8>),
        text_field(58, 9, tei019.data(), message_width, copied<tei9>),
    };
}

std::array<page_field, 4> page12_fields(LabelTable yesno_t, LabelTable rngind_t) {
    // The store offset of the range indicator is read from the family descriptor when the fields
    // are built; the other three toggles keep the default offset of 1.
    return {
        toggle_field(23, 3, yesno_t, 2, rmsgnoi, msgnoi),
        toggle_field(63, 3, yesno_t, 2, rmsgnop, msgnop),
        toggle_field(26, 6, rngind_t, 5, rarea, area, this_family().encoder_base.range_indicator),
        toggle_field(71, 6, yesno_t, 2, rtomem, tomem),
    };
}

}  // namespace

int fields05(int* rdwrt, LabelTable onoff_t, LabelTable calltime_t) {
    // The temporary array lives until run_page returns, so the pointer taken from it stays valid
    // for the whole edit.
    return run_page(5, rdwrt, page05_fields(onoff_t, calltime_t));
}

int fields06(int* rdwrt, LabelTable msgfunc_t, LabelTable msgcode_t) {
    return run_page(6, rdwrt, page06_fields(msgfunc_t, msgcode_t), page06_keys);
}

int fields07(int* rdwrt) { return run_page(7, rdwrt, page07_fields()); }
int fields08(int* rdwrt) { return run_page(8, rdwrt, page08_fields()); }

int fields12(int* rdwrt, LabelTable yesno_t, LabelTable rngind_t) {
    return run_page(12, rdwrt, page12_fields(yesno_t, rngind_t));
}

page_contents shown_page05(LabelTable onoff_t, LabelTable calltime_t) {
    // Built by the same function as the edited fields, so positions and labels cannot drift apart.
    return contents_of(5, page05_fields(onoff_t, calltime_t));
}
page_contents shown_page06(LabelTable msgfunc_t, LabelTable msgcode_t) {
    return contents_of(6, page06_fields(msgfunc_t, msgcode_t));
}
page_contents shown_page07() { return contents_of(7, page07_fields()); }
page_contents shown_page08() { return contents_of(8, page08_fields()); }
page_contents shown_page12(LabelTable yesno_t, LabelTable rngind_t) {
    return contents_of(12, page12_fields(yesno_t, rngind_t));
}
