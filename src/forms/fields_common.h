// Pieces the field editors of all pages share: the form window and colours,
// the keys that end a page, label drawing that never leaves its table, and
// the common page loop over a list of fields.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "forms/field_engine.h"
#include "forms/fields.h"

namespace page_keys {
inline constexpr int enter = 13;
inline constexpr int esc = 27;
inline constexpr int f2 = 60;
inline constexpr int f3 = 61;
inline constexpr int f4 = 62;
inline constexpr int up = 72;
inline constexpr int next_page = 73;  // PgUp
inline constexpr int left = 75;
inline constexpr int right = 77;
inline constexpr int down = 80;
inline constexpr int prev_page = 81;  // PgDn
}  // namespace page_keys

// 73, 81, Esc, F2, F3, F4: the page hands the key to the edit session.
bool ends_page(int key);
// Esc, F2, F3: a refused value may be left behind.
bool abandons_field(int key);
// Esc, F2, F3, F4: a question or password dialogue is given up.
bool abandons_dialogue(int key);

// The form window (2, 4, 79, 14) with the form colours.
void select_form_window();
void use_form_colours();      // colors[form_fg] on colors[form_bg]
void use_reversed_colours();  // colors[form_bg] on colors[form_fg], the field being edited

// Prints the label of 1-based value `value` at (x, y); a value the table
// does not hold shows as blanks of the table's label width.
void show_label(int x, int y, LabelTable table, int value);
// Prints at most `width` characters of `text`, padded with blanks to `width`.
void show_text(int x, int y, const char* text, int width);

// One field of a page: a toggle (labels set) or a text field (text set).
struct page_field {
    int x = 0;
    int y = 0;
    LabelTable labels{nullptr, 0};
    int options = 0;
    toggle_read_fn read = nullptr;
    toggle_store_fn store = nullptr;
    int store_offset = 1;
    char* text = nullptr;
    int width = 0;
    text_store_fn text_store = nullptr;
    int kind = ENTRY_PRINTABLE;
};
page_field toggle_field(int x, int y, LabelTable labels, int options, toggle_read_fn read,
                        toggle_store_fn store, int store_offset = 1);
page_field text_field(int x, int y, char* text, int width, text_store_fn store, int kind = ENTRY_PRINTABLE);

// The text show_label prints.
std::string label_text(LabelTable table, int value);
// The text draw_field prints for a field: its label, or its edit string
// padded to the field width; blanks for a value the table does not hold.
std::string field_text(const page_field& field);
// A page's static labels (screen_layout) without values.
page_contents labels_of(int pg_num);
// A page's static labels with the text of each field at its place.
page_contents contents_of(int pg_num, const page_field* fields, int count);

// Draws a field's current value in the form colours.
void draw_field(const page_field& field);
// Runs one field with its engine call and returns the key that ended it.
int edit_field(const page_field& field, int* rdwrt);

// Rewrites the key after field `field` (a page's own key conversions).
using key_conversion = void (*)(int field, int* key);

// The common page loop: draws every value, then edits fields from field 0,
// with help (page, field) on entering each, until a key ends the page.
int run_page(int page, int* rdwrt, const page_field* fields, int count, key_conversion convert = nullptr);

// The same for a page's fields in an array.
template <std::size_t N>
int run_page(int page, int* rdwrt, const std::array<page_field, N>& fields,
             key_conversion convert = nullptr) {
    return run_page(page, rdwrt, fields.data(), static_cast<int>(N), convert);
}
template <std::size_t N>
page_contents contents_of(int pg_num, const std::array<page_field, N>& fields) {
    return contents_of(pg_num, fields.data(), static_cast<int>(N));
}

// What each page shows (page_contents, fields.h), with the tables page_fields gives it.
page_contents shown_page01(LabelTable subaddr_t);
page_contents shown_slot_page(int page, LabelTable labels);  // pages 2, 3, 10, 11
page_contents shown_page05(LabelTable onoff_t, LabelTable calltime_t);
page_contents shown_page06(LabelTable msgfunc_t, LabelTable msgcode_t);
page_contents shown_page07();
page_contents shown_page08();
page_contents shown_page09(LabelTable srsttime_t, LabelTable msglength_t, LabelTable alfreq_t,
                           LabelTable almode_t);
page_contents shown_page12(LabelTable yesno_t, LabelTable rngind_t);
page_contents shown_page13(LabelTable onoff_t, LabelTable yesno_t);
page_contents shown_page14();
