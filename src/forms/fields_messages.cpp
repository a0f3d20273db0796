// Pages 5 to 8 (message options, preset message options, preset messages)
// and page 12 (message display options).
#include "forms/fields.h"
#include "forms/fields_common.h"
#include "image/family.h"
#include "image/options.h"
#include "image/pager_image.h"
#include "image/texts.h"

namespace {

constexpr int message_width = 16;

// A text copy routine as the store routine of its field (it cannot refuse).
template <void (*Copy)()>
int copied() {
    Copy();
    return 1;
}

void page06_keys(int, int* key) {
    // The two fields lie one above the other.
    if (*key == page_keys::up) *key = page_keys::left;
    if (*key == page_keys::down) *key = page_keys::right;
}

}  // namespace

int fields05(int* rdwrt, LabelTable onoff_t, LabelTable calltime_t) {
    const page_field fields[] = {
        toggle_field(31, 2, onoff_t, 2, rrpchk, rpchk),
        // The repeat page inhibit encoder counts from 0.
        toggle_field(69, 2, calltime_t, 4, rrpih, rpih, 0),
        toggle_field(21, 6, onoff_t, 2, rpwron, pwron),
        text_field(58, 6, pwr01.data(), message_width, copied<pwrwrd>),
        toggle_field(17, 9, onoff_t, 2, rclkdsp, clkdsp),
    };
    return run_page(5, rdwrt, fields, 5);
}

int fields06(int* rdwrt, LabelTable msgfunc_t, LabelTable msgcode_t) {
    const page_field fields[] = {
        toggle_field(35, 4, msgfunc_t, 3, rfwrd, fwrd),
        toggle_field(31, 8, msgcode_t, 2, rwrdcnv, wrdcnv),
    };
    return run_page(6, rdwrt, fields, 2, page06_keys);
}

int fields07(int* rdwrt) {
    const page_field fields[] = {
        text_field(15, 3, tei01.data(), message_width, copied<tei0>),
        text_field(58, 3, tei03.data(), message_width, copied<tei1>),
        text_field(15, 6, tei05.data(), message_width, copied<tei2>),
        text_field(58, 6, tei07.data(), message_width, copied<tei3>),
        text_field(15, 9, tei09.data(), message_width, copied<tei4>),
        text_field(58, 9, tei011.data(), message_width, copied<tei5>),
    };
    return run_page(7, rdwrt, fields, 6);
}

int fields08(int* rdwrt) {
    // No middle row: Down from field 0 lands on field 2.
    const page_field fields[] = {
        text_field(15, 3, tei013.data(), message_width, copied<tei6>),
        text_field(58, 3, tei015.data(), message_width, copied<tei7>),
        text_field(15, 9, tei017.data(), message_width, copied<tei8>),
        text_field(58, 9, tei019.data(), message_width, copied<tei9>),
    };
    return run_page(8, rdwrt, fields, 4);
}

int fields12(int* rdwrt, LabelTable yesno_t, LabelTable rngind_t) {
    const page_field fields[] = {
        toggle_field(23, 3, yesno_t, 2, rmsgnoi, msgnoi),
        toggle_field(63, 3, yesno_t, 2, rmsgnop, msgnop),
        toggle_field(26, 6, rngind_t, 5, rarea, area, this_family().encoder_base.range_indicator),
        toggle_field(71, 6, yesno_t, 2, rtomem, tomem),
    };
    return run_page(12, rdwrt, fields, 4);
}
