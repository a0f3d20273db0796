/*
 * Draws and runs form pages from arrays of page_field records. A page builds its records with
 * toggle_field or text_field; run_page draws them, then repeats help text, editing and field
 * movement until ends_page accepts the key. contents_of walks the same records but returns their
 * text as data, so field_text has to mirror what draw_field prints. Window and colours are console
 * state shared by these functions, so they are set before drawing.
 */
#include "forms/fields_common.h"

#include <cstring>

#include "forms/help_texts.h"
#include "forms/screen_layout.h"
#include "platform/console.h"
#include "tui/system_settings.h"

bool ends_page(int key) {
    using namespace page_keys;
    // Key 0 matches none of these, which lets run_page start with it and still enter its loop.
    return key == next_page || key == prev_page || key == esc || key == f2 || key == f3 || key == f4;
}

bool abandons_field(int key) {
    using namespace page_keys;
    return key == esc || key == f2 || key == f3;
}

bool abandons_dialogue(int key) { return abandons_field(key) || key == page_keys::f4; }

void select_form_window() {
    con::window(2, 4, 79, 14);
    use_form_colours();
}

void use_form_colours() {
    con::textcolor(colors[form_fg]);
    con::textbackground(colors[form_bg]);
}

void use_reversed_colours() {
    con::textcolor(colors[form_bg]);
    con::textbackground(colors[form_fg]);
}

void show_label(int x, int y, LabelTable table, int value) {
    con::gotoxy(x, y);
    if (table.labels == nullptr || table.count <= 0) return;
    if (value >= 1 && value <= table.count) {
        con::cputs(table.labels[value - 1]);
        return;
    }
    // The blanks cover an old label fully only if no label in the table is longer than the first
    // one.
    const int width = static_cast<int>(std::strlen(table.labels[0]));
    con::cprintf("%*s", width, "");
}

void show_text(int x, int y, const char* text, int width) {
    con::gotoxy(x, y);
    con::put_cells(text, width);
}

page_field toggle_field(int x, int y, LabelTable labels, int options, toggle_read_fn read,
                        toggle_store_fn store, int store_offset) {
    // text stays null here, and that null is what marks the record as a toggle in draw_field,
    // edit_field and field_text.
    page_field f;
    f.x = x;
    f.y = y;
    f.labels = labels;
    f.options = options;
    f.read = read;
    f.store = store;
    f.store_offset = store_offset;
    return f;
}

page_field text_field(int x, int y, char* text, int width, text_store_fn store, int kind) {
    page_field f;
    f.x = x;
    f.y = y;
    // The record keeps the pointer, not a copy, so the buffer must outlive it.
    f.text = text;
    f.width = width;
    f.text_store = store;
    f.kind = kind;
    return f;
}

std::string label_text(LabelTable table, int value) {
    if (table.labels == nullptr || table.count <= 0) return "";
    if (value >= 1 && value <= table.count) return table.labels[value - 1];
    return std::string(std::strlen(table.labels[0]), ' ');
}

std::string field_text(const page_field& field) {
    if (field.text == nullptr) return label_text(field.labels, field.read());
    // strnlen stops at the field width, so a full buffer needs no terminator within it. "ABC" in a
    // field of width 16 gains 13 blanks.
    std::string text(field.text, strnlen(field.text, static_cast<std::size_t>(field.width)));
    text.resize(static_cast<std::size_t>(field.width), ' ');
    return text;
}

page_contents labels_of(int pg_num) {
    page_contents c;
    for (const PageLabel& label : page_labels(pg_num))
        c.labels.push_back({label.x, label.y, label.first, label.second != nullptr ? label.second : ""});
    return c;
}

page_contents contents_of(int pg_num, const page_field* fields, int count) {
    page_contents c = labels_of(pg_num);
    for (int i = 0; i < count; ++i) c.values.push_back({fields[i].x, fields[i].y, field_text(fields[i])});
    return c;
}

void draw_field(const page_field& field) {
    use_form_colours();
    if (field.text != nullptr)
        show_text(field.x, field.y, field.text, field.width);
    else
        show_label(field.x, field.y, field.labels, field.read());
}

int edit_field(const page_field& field, int* rdwrt) {
    if (field.text != nullptr)
        return go_field_str(field.x, field.y, field.width, rdwrt, field.text, field.text_store, field.kind,
                            0);
    return godo_toggle(field.x, field.y, field.labels, rdwrt, field.options, field.read, 1, field.store,
                       field.store_offset);
}

// count must be at least 1, because fields[0] is edited without a test.
int run_page(int page, int* rdwrt, const page_field* fields, int count, key_conversion convert) {
    select_form_window();
    for (int i = 0; i < count; ++i) draw_field(fields[i]);
    int field = 0;
    int key = 0;
    while (!ends_page(key)) {
        mess_area(page, field);
        use_form_colours();
        key = edit_field(fields[field], rdwrt);
        // The conversion runs before inc_field1, so the rewritten key decides both the next field
        // and whether the loop ends.
        if (convert != nullptr) convert(field, &key);
        // The third argument is the last valid index, not the number of fields.
        field = inc_field1(field, &key, count - 1);
    }
    return key;
}
