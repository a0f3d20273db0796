// Page 13 (error alert, erase, receive inhibition and the lock of page 14),
// page 14 (receive-inhibition codes) and page 15 (the pager password).
#include <array>
#include <cstring>

#include "forms/fields.h"
#include "forms/fields_common.h"
#include "forms/help_texts.h"
#include "forms/interlocks.h"
#include "image/options.h"
#include "image/pager_image.h"
#include "platform/console.h"
#include "tui/error_msg.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"

namespace {

constexpr int error_password_mismatch = 5;  // new pager password
constexpr int error_wrong_supervisor = 6;
constexpr int supervisor_tries = 3;
constexpr int supervisor_width = 10;
constexpr int pager_password_width = 4;
constexpr int answer_yes = 0;
constexpr int answer_no = 1;

// Blanks one window row from column x to the window's right edge.
void clear_from(int x, int y) {
    con::gotoxy(x, y);
    con::clreol();
}

enum class password_result { accepted, abandoned, refused };

// Up to three tries at the supervisor password in the masked field at (x, y).
password_result ask_supervisor(int x, int y, int* rdwrt) {
    for (int attempt = 0; attempt < supervisor_tries; ++attempt) {
        char entry[supervisor_width + 1] = {};
        use_form_colours();  // the field is edited in their reverse
        const int key = go_field_str(x, y, supervisor_width, rdwrt, entry, dummy, ENTRY_PRINTABLE, 1);
        if (abandons_dialogue(key)) return password_result::abandoned;
        // The entry comes back blank-padded to the field width (empty when
        // nothing was typed), so it matches only the whole password.
        if (std::strcmp(entry, superpsw) == 0) return password_result::accepted;
        error_msg(error_wrong_supervisor);
    }
    return password_result::refused;
}

// Page 13's question: the answer shown is cinhcodes itself (0 "yes", 1 "no ").
int edit_unlock_question(int* rdwrt, LabelTable yesno_t, int* cinhcodes) {
    int index = (*cinhcodes == answer_yes) ? answer_yes : answer_no;
    use_reversed_colours();
    show_label(63, 8, yesno_t, index + 1);
    int key = toggle_fields(&index, yesno_t, rdwrt, 2, 63, 8);
    use_form_colours();
    show_label(63, 8, yesno_t, index + 1);
    // Page 14 opens only after the supervisor password: a "yes" left with
    // Esc or a function key locks it again.
    *cinhcodes = answer_no;
    if (index != answer_yes || abandons_dialogue(key)) {
        show_label(63, 8, yesno_t, answer_no + 1);
        return key;
    }

    mess_area(13, 4);
    print_at(36, 10, "ENTER SUPERVISOR PASSWORD:");
    if (ask_supervisor(63, 10, rdwrt) == password_result::accepted) {
        *cinhcodes = answer_yes;
        return page_keys::next_page;
    }
    // Back on the question, which shows "no " again.
    use_form_colours();
    clear_from(36, 10);
    show_label(63, 8, yesno_t, answer_no + 1);
    return 0;
}

// Step 2 of page 15: the new pager password, typed twice.
void ask_new_pager_password(int* rdwrt) {
    mess_area(15, 2);
    use_form_colours();
    print_at(15, 7, "ENTER NEW PAGER PASSWORD:");
    char first[pager_password_width + 1] = {};
    if (abandons_dialogue(
            go_field_str(41, 7, pager_password_width, rdwrt, first, dummy, ENTRY_ALPHANUMERIC, 1))) {
        error_msg(error_password_mismatch);
        return;
    }
    use_form_colours();
    print_at(15, 9, "PLEASE RE-ENTER FOR VERIFICATION:");
    char second[pager_password_width + 1] = {};
    if (abandons_dialogue(
            go_field_str(50, 9, pager_password_width, rdwrt, second, dummy, ENTRY_ALPHANUMERIC, 1)) ||
        std::strcmp(first, second) != 0) {
        error_msg(error_password_mismatch);
        return;
    }
    std::memcpy(pagerpsw.data(), first, sizeof first);
    use_form_colours();
    print_at(15, 11, "NEW PASSWORD SAVED IN EDIT STRING");
}

// Rows 6 to 14 of the screen inside the form window's columns.
void clear_dialogue_rows() {
    con::window(2, 6, 79, 14);
    con::clrscr();
    select_form_window();
}

std::array<page_field, 3> page13_toggles(LabelTable onoff_t, LabelTable yesno_t) {
    return {
        toggle_field(18, 3, onoff_t, 2, rerralt, erralt),
        toggle_field(67, 3, yesno_t, 2, rautdel, autdel),
        toggle_field(23, 8, onoff_t, 2, rrcvinh, rcvinh),
    };
}

std::array<page_field, 5> page14_fields() {
    return {
        text_field(15, 2, soh_code.data(), 3, set_soh, ENTRY_DIGITS),
        text_field(58, 2, hed_code.data(), 3, set_hed, ENTRY_DIGITS),
        text_field(15, 6, inh_code.data(), 3, set_inh, ENTRY_DIGITS),
        text_field(58, 6, can_code.data(), 3, set_can, ENTRY_DIGITS),
        text_field(15, 10, stx_code.data(), 3, set_stx, ENTRY_DIGITS),
    };
}

}  // namespace

int fields13(int* rdwrt, LabelTable onoff_t, LabelTable yesno_t, int* cinhcodes) {
    const std::array<page_field, 3> toggles = page13_toggles(onoff_t, yesno_t);
    select_form_window();
    for (const page_field& f : toggles) draw_field(f);
    show_label(63, 8, yesno_t, (*cinhcodes == answer_yes ? answer_yes : answer_no) + 1);

    int field = 0;
    int key = 0;
    while (!ends_page(key)) {
        mess_area(13, field);
        use_form_colours();
        key = field < 3 ? edit_field(toggles[field], rdwrt) : edit_unlock_question(rdwrt, yesno_t, cinhcodes);
        field = inc_field1(field, &key, 3);
    }
    return key;
}

int fields14(int* rdwrt) { return run_page(14, rdwrt, page14_fields()); }

page_contents shown_page13(LabelTable onoff_t, LabelTable yesno_t) {
    return contents_of(13, page13_toggles(onoff_t, yesno_t));
}

page_contents shown_page14() { return contents_of(14, page14_fields()); }

int fields15(int* rdwrt, LabelTable yesno_t) {
    select_form_window();
    for (;;) {
        mess_area(15, 0);
        int index = answer_no;
        use_form_colours();
        print_at(10, 2, "CHANGE OR ADD WRITE PASSWORD?:");
        use_reversed_colours();
        show_label(41, 2, yesno_t, index + 1);
        int key = toggle_fields(&index, yesno_t, rdwrt, 2, 41, 2);
        use_form_colours();
        show_label(41, 2, yesno_t, index + 1);

        if (index == answer_yes && !abandons_dialogue(key)) {
            clear_dialogue_rows();
            mess_area(15, 1);
            print_at(15, 5, "ENTER SUPERVISOR PASSWORD:");
            if (ask_supervisor(42, 5, rdwrt) == password_result::accepted) ask_new_pager_password(rdwrt);
            continue;  // the page is left only from the question
        }
        inc_field1(0, &key, 0);
        if (ends_page(key)) return key;
    }
}
