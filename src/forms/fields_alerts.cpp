// Page 4 (alert positions) and page 9 (screen reset, length, alert tones).
#include "forms/fields.h"
#include "forms/fields_common.h"
#include "forms/fields_family.h"
#include "forms/help_texts.h"
#include "forms/interlocks.h"
#include "image/family.h"
#include "image/options.h"
#include "platform/console.h"
#include "tui/text_windows.h"

namespace {

constexpr int mark = 249;  // the position mark of the alert labels
constexpr int last_alert_field = 7;

// The option values page 4 is laid out by, read afresh before every field.
struct alert_state {
    int p;   // primary option alert
    int s;   // secondary option alert, 1..13
    int ar;  // primary auto reset (1 = on)
    int am;  // secondary auto reset
};

alert_state read_alert_state() { return {forms_family_data.read_primary(), rd_ndevm(), rarn(), rarm()}; }

bool field_shown(int field, const alert_state& st) {
    switch (field) {
    case 2: return st.p == 1 || st.p == 3;
    case 3: return st.s == 1 || st.s == 3 || st.s == 5;
    case 4: return st.p >= 3;
    case 5: return st.s >= 8;
    case 6: return st.ar == 1 || st.am == 1;
    case 7: return (st.s >= 1 && st.s <= 6) || st.s >= 9;
    default: return true;
    }
}

// "<before>" marks "<after>" at (x, y).
void print_position(int x, int y, const char* before, int marks, const char* after) {
    print_at(x, y, before);
    for (int i = 0; i < marks; ++i) con::putch(mark);
    con::cputs(after);
}

void draw_alert_page(const alert_page_tables& t, const alert_state& st) {
    const forms_family& fam = forms_family_data;
    select_form_window();
    con::clrscr();
    print_position(2, 1, "PRIMARY (", 2, ") POSITION");
    print_at(2, 2, "         OPTION ALERT:");
    show_label(25, 2, t.primary_t, st.p);
    print_position(40, 1, "SECONDARY (", 1, ")  POSITION");
    print_at(40, 2, "           OPTION ALERT:");
    show_label(64, 2, t.secondary_t, st.s);
    if (field_shown(2, st)) {
        print_position(2, 4, "PRIMARY (", 2, ") POSITION");
        print_at(2, 5, "           AUTO RESET:");
        show_label(25, 5, t.onoff_t, st.ar);
    }
    if (field_shown(3, st)) {
        print_position(40, 4, fam.secondary_reset_label, 1, ") POSITION");
        print_at(40, 5, fam.secondary_reset_label2);
        show_label(64, 5, t.onoff_t, st.am);
    }
    if (field_shown(4, st)) {
        print_position(2, 7, "PRIMARY (", 2, ") POSITION");
        print_at(2, 8, "      ESCALATION TIME:");
        show_label(25, 8, t.escstep_t, resc());
    }
    if (field_shown(5, st)) {
        print_position(40, 7, "SECONDARY (", 1, ") POSITION");
        print_at(40, 8, "     PROMPT ALERT TIME:");
        show_label(64, 8, t.calltime_t, rmemalt());
    }
    if (field_shown(6, st)) {
        print_at(2, 10, "      AUTO RESET TIME:");
        show_label(25, 10, t.arsttime_t, rartim());
    }
    if (field_shown(7, st)) {
        print_position(40, 10, "SECONDARY (", 1, ") POSITION");
        print_at(40, 11, fam.message_display_label2);
        show_label(62, 11, t.msgdsp_t, rdspm());
    }
}

int edit_alert_field(int field, const alert_page_tables& t, int* rdwrt) {
    const forms_family& fam = forms_family_data;
    const EncoderBases& base = this_family().encoder_base;
    switch (field) {
    case 0:
        return godo_toggle(25, 2, t.primary_t, rdwrt, 4, fam.read_primary, 1, set_nordn, base.primary_alert);
    case 1: return godo_toggle(64, 2, t.secondary_t, rdwrt, 11, rd_ndevm, 1, set_nordm, 1);
    case 2: return godo_toggle(25, 5, t.onoff_t, rdwrt, 2, rarn, 1, set_arn, 1);
    case 3: return godo_toggle(64, 5, t.onoff_t, rdwrt, 2, rarm, 1, set_arm, 1);
    case 4: return godo_toggle(25, 8, t.escstep_t, rdwrt, 3, resc, 1, esc, base.escalation);
    case 5: return godo_toggle(64, 8, t.calltime_t, rdwrt, 4, rmemalt, 1, set_memalt, base.prompt_time);
    case 6: return godo_toggle(25, 10, t.arsttime_t, rdwrt, 2, rartim, 1, artim, 1);
    default: return godo_toggle(62, 11, t.msgdsp_t, rdwrt, 2, rdspm, 1, set_dspm, 1);
    }
}

void page09_keys(int field, int* key) {
    // Up from the normal alert frequency goes to the maximum message length.
    if (field == 2 && *key == page_keys::up) *key = page_keys::left;
}

}  // namespace

int edit_alert_page(int* rdwrt, const alert_page_tables& tables) {
    int field = 0;
    int key = 0;
    while (!ends_page(key)) {
        // The layout follows the options, so a new choice shows or hides
        // the dependent fields at once.
        const alert_state st = read_alert_state();
        if (field_shown(field, st)) {
            draw_alert_page(tables, st);
            mess_area(4, field);
            use_form_colours();
            key = edit_alert_field(field, tables, rdwrt);
        } else if (field == 6 && key == page_keys::down) {
            // A skipped field 6 passes a Down on to field 7 instead of beeping.
            key = page_keys::enter;
        }
        field = inc_field1(field, &key, last_alert_field);
    }
    return key;
}

int fields09(int* rdwrt, LabelTable srsttime_t, LabelTable msglength_t, LabelTable alfreq_t,
             LabelTable almode_t) {
    const forms_family& fam = forms_family_data;
    const page_field fields[] = {
        toggle_field(20, 3, srsttime_t, 2, rdspart, dspart),
        toggle_field(58, 3, msglength_t, 4, rlength, length),
        toggle_field(20, 6, alfreq_t, 4, fam.read_alert_freq, fam.store_alert_freq),
        toggle_field(58, 6, almode_t, 2, fam.read_alert_mode, fam.store_alert_mode),
        toggle_field(20, 10, alfreq_t, 4, fam.read_low_freq, fam.store_low_freq),
        toggle_field(58, 10, almode_t, 2, fam.read_low_mode, fam.store_low_mode),
    };
    return run_page(9, rdwrt, fields, 6, page09_keys);
}
