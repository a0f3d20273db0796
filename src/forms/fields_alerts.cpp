// Page 4 (alert positions) and page 9 (screen reset, length, alert tones).
#include <array>
#include <string>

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

// Lays out and edits two pages of alert options, taking family differences from forms_family_data
// and the encoder bases. On page 4 the options decide which fields exist: edit_alert_page reads
// the state, draws the fields that field_shown allows, edits one of them and starts over, so a
// stored choice reshapes the page. Page 9 has a fixed set of fields, described by one array that
// serves both editing and listing. The shown_ functions return the same labels or values as data,
// using the same tables and visibility rule as the editors.
constexpr int mark = 249;  // the position mark of the alert labels
constexpr int last_alert_field = 7;

// The option values page 4 is laid out by, read afresh before every field.
struct alert_state {
    int p;   // primary option alert
    int s;   // secondary option alert, 1..13
    int ar;  // primary auto reset (1 = on)
    int am;  // secondary auto reset
};

// The values are listed in the order of the struct's members, because the braces assign them by
// position.
alert_state read_alert_state() { return {forms_family_data.read_primary(), rd_ndevm(), rarn(), rarm()}; }

// For example, p = 3, s = 2, ar = 1 and am = 2 show fields 2, 4, 6 and 7 and hide 3 and 5. Fields
// 0 and 1 are always shown, so moving backwards over hidden fields comes to rest there at the
// latest.
bool field_shown(int field, const alert_state& st) {
    switch (field) {
    case 2: return st.p == 1 || st.p == 3;
    case 3: return st.s == 1 || st.s == 3 || st.s == 5;
    case 4: return st.p >= 3;
    case 5: return st.s >= 8;
    // One reset time serves both alerts, so either auto reset being on is enough to show it.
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

// One field of page 4 with its label: "<before>" marks "<after>" at (x, y)
// and `second` below it; field 6 has only `second`, at (x, y).
struct alert_item {
    int field;
    int x;
    int y;
    const char* before;
    int marks;
    const char* after;
    const char* second;
    int value_x;
    int value_y;
    LabelTable table;
    int value;
};

constexpr int item_count = last_alert_field + 1;

std::array<alert_item, item_count> alert_items(const alert_page_tables& t, const alert_state& st) {
    const forms_family& fam = forms_family_data;
    // The first number ties an entry to field_shown and edit_alert_field, so the three must agree
    // on it. The option values are read for hidden fields too; the callers filter the entries
    // afterwards.
    return {{
        {0, 2, 1, "PRIMARY (", 2, ") POSITION", "         OPTION ALERT:", 25, 2, t.primary_t, st.p},
        {1, 40, 1, "SECONDARY (", 1, ")  POSITION", "           OPTION ALERT:", 64, 2, t.secondary_t, st.s},
        {2, 2, 4, "PRIMARY (", 2, ") POSITION", "           AUTO RESET:", 25, 5, t.onoff_t, st.ar},
        {3, 40, 4, fam.secondary_reset_label, 1, ") POSITION", fam.secondary_reset_label2, 64, 5, t.onoff_t,
         st.am},
        {4, 2, 7, "PRIMARY (", 2, ") POSITION", "      ESCALATION TIME:", 25, 8, t.escstep_t, resc()},
        {5, 40, 7, "SECONDARY (", 1, ") POSITION", "     PROMPT ALERT TIME:", 64, 8, t.calltime_t, rmemalt()},
        {6, 2, 9, nullptr, 0, nullptr, "      AUTO RESET TIME:", 25, 10, t.arsttime_t, rartim()},
        {7, 40, 10, "SECONDARY (", 1, ") POSITION", fam.message_display_label2, 62, 11, t.msgdsp_t, rdspm()},
    }};
}

void draw_alert_page(const alert_page_tables& t, const alert_state& st) {
    select_form_window();
    // The whole window is cleared so that fields hidden by the latest choice leave nothing behind.
    con::clrscr();
    for (const alert_item& item : alert_items(t, st)) {
        if (!field_shown(item.field, st)) continue;
        if (item.before != nullptr) print_position(item.x, item.y, item.before, item.marks, item.after);
        print_at(item.x, item.y + 1, item.second);
        show_label(item.value_x, item.value_y, item.table, item.value);
    }
}

// The coordinates repeat value_x and value_y from alert_items. If the two differed, the value
// being edited would appear beside the one already drawn.
int edit_alert_field(int field, const alert_page_tables& t, int* rdwrt) {
    const forms_family& fam = forms_family_data;
    const EncoderBases& base = this_family().encoder_base;
    switch (field) {
    case 0:
        // The reader counts from 1 while the store's base depends on the family: code 3 becomes
        // index 2, which is stored as 2 with a base of 0 and as 3 with a base of 1.
        return godo_toggle(25, 2, t.primary_t, rdwrt, 4, fam.read_primary, 1, set_nordn, base.primary_alert);
    // Space offers 11 choices although the code can reach 13. Code 12 is index 11, past the
    // offered ones, so Space goes to the first label.
    case 1: return godo_toggle(64, 2, t.secondary_t, rdwrt, 11, rd_ndevm, 1, set_nordm, 1);
    case 2: return godo_toggle(25, 5, t.onoff_t, rdwrt, 2, rarn, 1, set_arn, 1);
    case 3: return godo_toggle(64, 5, t.onoff_t, rdwrt, 2, rarm, 1, set_arm, 1);
    case 4: return godo_toggle(25, 8, t.escstep_t, rdwrt, 3, resc, 1, esc, base.escalation);
    case 5: return godo_toggle(64, 8, t.calltime_t, rdwrt, 4, rmemalt, 1, set_memalt, base.prompt_time);
    case 6: return godo_toggle(25, 10, t.arsttime_t, rdwrt, 2, rartim, 1, artim, 1);
    default: return godo_toggle(62, 11, t.msgdsp_t, rdwrt, 2, rdspm, 1, set_dspm, 1);
    }
}

// By inc_field1's rule Up from field 2 gives 2 - 2 = 0, while Left gives 2 - 1 = 1, the field
// wanted here.
void page09_keys(int field, int* key) {
    // Up from the normal alert frequency goes to the maximum message length.
    if (field == 2 && *key == page_keys::up) *key = page_keys::left;
}

// An entry's place in the array is its field number, which page09_keys relies on, so reordering
// the entries would also change the movement between them.
std::array<page_field, 6> page09_fields(LabelTable srsttime_t, LabelTable msglength_t, LabelTable alfreq_t,
                                        LabelTable almode_t) {
    const forms_family& fam = forms_family_data;
    return {
        toggle_field(20, 3, srsttime_t, 2, rdspart, dspart),
        toggle_field(58, 3, msglength_t, 4, rlength, length),
        toggle_field(20, 6, alfreq_t, 4, fam.read_alert_freq, fam.store_alert_freq),
        toggle_field(58, 6, almode_t, 2, fam.read_alert_mode, fam.store_alert_mode),
        toggle_field(20, 10, alfreq_t, 4, fam.read_low_freq, fam.store_low_freq),
        toggle_field(58, 10, almode_t, 2, fam.read_low_mode, fam.store_low_mode),
    };
}

}  // namespace

int edit_alert_page(int* rdwrt, const alert_page_tables& tables) {
    int field = 0;
    int key = 0;
    while (!ends_page(key)) {
        // The layout follows the options, so a new choice shows or hides
        // the dependent fields at once.
        const alert_state st = read_alert_state();
        // A hidden field keeps the key that led to it, and inc_field1 applies that key again: with
        // field 2 hidden, Enter on field 1 passes through 2 to 3, and Down on field 0 passes
        // through 2 to 4.
        if (field_shown(field, st)) {
            draw_alert_page(tables, st);
            mess_area(4, field);
            use_form_colours();
            key = edit_alert_field(field, tables, rdwrt);
        } else if (field == 6 && key == page_keys::down) {
            // A skipped field 6 passes a Down on to field 7 instead of beeping.
            key = page_keys::enter;
        }
        // Down at field 6 would leave the number unchanged, since 6 + 2 is past 7, so a hidden
        // field 6 would repeat forever without the switch to Enter. If field 7 is hidden as well,
        // that Enter becomes the next-page key there and ends the page.
        field = inc_field1(field, &key, last_alert_field);
    }
    return key;
}

int fields09(int* rdwrt, LabelTable srsttime_t, LabelTable msglength_t, LabelTable alfreq_t,
             LabelTable almode_t) {
    return run_page(9, rdwrt, page09_fields(srsttime_t, msglength_t, alfreq_t, almode_t), page09_keys);
}

page_contents shown_page09(LabelTable srsttime_t, LabelTable msglength_t, LabelTable alfreq_t,
                           LabelTable almode_t) {
    return contents_of(9, page09_fields(srsttime_t, msglength_t, alfreq_t, almode_t));
}

page_contents shown_alert_page(const alert_page_tables& tables) {
    // One reading of the options serves the whole listing, since nothing is stored in between.
    const alert_state st = read_alert_state();
    page_contents c;
    for (const alert_item& item : alert_items(tables, st)) {
        if (!field_shown(item.field, st)) continue;
        // This stays empty for field 6, whose before and after are null and must not be joined
        // into a string.
        std::string first;
        if (item.before != nullptr)
            first = item.before + std::string(static_cast<std::size_t>(item.marks), static_cast<char>(mark)) +
                    item.after;
        c.labels.push_back({item.x, item.y, first, item.second});
        c.values.push_back({item.value_x, item.value_y, label_text(item.table, item.value)});
    }
    return c;
}
