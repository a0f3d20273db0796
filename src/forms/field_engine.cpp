#include "forms/field_engine.h"

#include <cstring>

#include "image/model.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "tui/error_msg.h"
#include "tui/help_screens.h"
#include "tui/system_settings.h"

namespace {

constexpr int max_field_width = 79;
constexpr int shade_cell = 176;
constexpr int toggle_store_failed = 4;  // error box number

void bell() { con::putch('\a'); }

// The keys that end a field and go back to the caller (scan codes).
bool is_leaving_key(int scan) {
    switch (scan) {
    case kbd::F2:
    case kbd::F3:
    case kbd::F4:
    case kbd::UP:
    case kbd::PGUP:
    case kbd::LEFT:
    case kbd::RIGHT:
    case kbd::DOWN:
    case kbd::PGDN: return true;
    default: return false;
    }
}

void show_help() { edit_help(help_key_sel); }

void put_repeated(int ch, int count) {
    for (int i = 0; i < count; ++i) con::putch(ch);
}

// While typing: shade cells, then the text so far (or one "*" per character).
void draw_typing(int fwidth, int x, int y, const char* input, int typed, int paswrd) {
    con::gotoxy(x, y);
    put_repeated(shade_cell, fwidth - typed);
    if (paswrd != 0)
        put_repeated('*', typed);
    else
        con::cprintf("%.*s", typed, input);
}

// The value of a field at rest: left-aligned and blank-padded (asterisks for
// a password field).
void draw_value(int x, int y, int fwidth, const char* array, int password) {
    con::gotoxy(x, y);
    if (password != 0)
        put_repeated('*', fwidth);
    else
        con::put_cells(array, fwidth);
}

int reverse_of(int attr) { return ((attr & 0x07) << 4) + ((attr & 0xF0) >> 4); }

bool ends_without_store_retry(int key) { return key == kbd::ESC || key == kbd::F2 || key == kbd::F3; }

// The label for an index; an index outside the table shows as blanks of the
// label width, so a code the table does not cover never reads past it.
void draw_label(LabelTable table, int index) {
    if (table.labels == nullptr || table.count <= 0) return;
    if (index >= 0 && index < table.count && table.labels[index] != nullptr) {
        con::cputs(table.labels[index]);
        return;
    }
    const char* first = table.labels[0];
    put_repeated(' ', first == nullptr ? 0 : static_cast<int>(std::strlen(first)));
}

void set_changed(int* rdwrt) {
    if (rdwrt != nullptr) *rdwrt = 1;
}

}  // namespace

int entry_comp(int entry_sel, int key) {
    const bool digit = key >= '0' && key <= '9';
    const bool letter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
    const bool space = key == ' ';
    const bool punct = key >= 33 && key <= 126 && !digit && !letter;
    bool ok = false;
    switch (entry_sel) {
    case ENTRY_DIGITS: ok = digit; break;
    case ENTRY_PRINTABLE: ok = letter || digit || space || punct; break;
    case ENTRY_NAME: ok = letter || digit || space || key == '.'; break;
    case ENTRY_ALPHANUMERIC: ok = letter || digit; break;
    default: ok = false; break;  // no other kind accepts anything
    }
    return ok ? 1 : -1;
}

int do_field(int fwidth, int x, int y, char* input, int entry_sel, int paswrd) {
    if (fwidth > max_field_width) fwidth = max_field_width;
    if (input == nullptr || fwidth < 1) return kbd::ENTER;
    std::memset(input, 0, static_cast<std::size_t>(fwidth) + 1);
    int i = 0;
    int key = 0;
    while (i < fwidth) {
        key = kbd::getch();
        if (key == 0) {
            const int scan = kbd::getch();
            if (scan == kbd::F1) {
                show_help();
            } else if (is_leaving_key(scan) && entry_sel != ENTRY_NAME) {
                return scan;
            } else {
                bell();
            }
            continue;
        }
        if (key == kbd::ENTER || key == kbd::ESC) return key;
        if (key == kbd::BACKSPACE) {
            if (i == 0) {
                bell();
                continue;
            }
            input[--i] = '\0';
            draw_typing(fwidth, x, y, input, i, paswrd);
            continue;
        }
        if (entry_comp(entry_sel, key) < 0) {
            bell();
            continue;
        }
        input[i++] = static_cast<char>(key);
        draw_typing(fwidth, x, y, input, i, paswrd);
    }
    // Filled up: a code of its own, never mistaken for a function key.
    return field_filled(key);
}

int go_field_str(int x, int y, int fwidth, int* rdwrt, char* array, text_store_fn fcn_wrt, int type_field,
                 int password) {
    if (fwidth > max_field_width) fwidth = max_field_width;
    if (array == nullptr || fwidth < 1) return kbd::ENTER;
    if (fcn_wrt == nullptr) fcn_wrt = dummy;
    const int attr = con::current_attribute();
    con::textattr(reverse_of(attr));
    draw_value(x, y, fwidth, array, password);

    char work[max_field_width + 1];
    int key = 0;
    int rc = 0;
    do {
        key = do_field(fwidth, x, y, work, type_field, password);
        if (work[0] != '\0') {
            const std::size_t typed = std::strlen(work);
            std::memset(work + typed, ' ', static_cast<std::size_t>(fwidth) - typed);
            work[fwidth] = '\0';
            std::memcpy(array, work, static_cast<std::size_t>(fwidth) + 1);
            set_changed(rdwrt);
        }
        // Leaving a password field without typing empties it.
        if (password == 1) std::memcpy(array, work, static_cast<std::size_t>(fwidth) + 1);
        rc = fcn_wrt();
    } while (rc < 0 && !ends_without_store_retry(key));

    con::textattr(attr);
    draw_value(x, y, fwidth, array, password);
    return key;
}

int inc_field1(int field, int* key, int max) {
    if (key == nullptr) return field;
    switch (*key) {
    case kbd::ENTER:
        if (field < max) return field + 1;
        *key = kbd::PGUP;
        return field;
    case kbd::RIGHT:
        if (field + 1 <= max) return field + 1;
        *key = kbd::PGUP;
        return field;
    case kbd::DOWN:
        if (field == max) {
            *key = kbd::PGUP;
            return field;
        }
        if (field + 2 <= max) return field + 2;
        bell();
        return field;
    case kbd::LEFT:
        if (field == 0) {
            *key = kbd::PGDN;
            return field;
        }
        return field - 1;
    case kbd::UP:
        if (field == 0) {
            *key = kbd::PGDN;
            return field;
        }
        if (field >= 2) return field - 2;
        bell();
        return field;
    case kbd::ESC:
    case kbd::F2:
    case kbd::F3:
    case kbd::F4:
    case kbd::PGUP:
    case kbd::PGDN: return field;
    default:  // an ordinary key, such as a field that filled up
        return field < max ? field + 1 : field;
    }
}

int toggle_fields(int* sel_opt, LabelTable toggle_ary, int* rdwrt, int num_opts, int x, int y) {
    if (num_opts > toggle_ary.count) num_opts = toggle_ary.count;
    int local = 0;
    int* index = sel_opt != nullptr ? sel_opt : &local;
    for (;;) {
        const int key = kbd::getch();
        if (key == 0) {
            const int scan = kbd::getch();
            if (scan == kbd::F1)
                show_help();
            else if (is_leaving_key(scan))
                return scan;
            else
                bell();
            continue;
        }
        if (key == kbd::ENTER || key == kbd::ESC) return key;
        if (key != ' ' || num_opts <= 0) {
            bell();
            continue;
        }
        // Past the offered options (or outside the table) Space wraps to the first.
        *index = (*index < 0 || *index + 1 >= num_opts) ? 0 : *index + 1;
        con::gotoxy(x, y);
        draw_label(toggle_ary, *index);
        set_changed(rdwrt);
    }
}

int godo_toggle(int x, int y, LabelTable toggle, int* rdwrt, int num_opt, toggle_read_fn fcn_rd, int rd_ofst,
                toggle_store_fn fcn_wrt, int wrt_ofst) {
    int index = (fcn_rd != nullptr ? fcn_rd() : 0) - rd_ofst;
    con::textcolor(colors[form_bg]);
    con::textbackground(colors[form_fg]);
    con::gotoxy(x, y);
    draw_label(toggle, index);

    const int key = toggle_fields(&index, toggle, rdwrt, num_opt, x, y);
    // Stored whatever key ended the field, Esc and function keys included.
    // A code the table does not cover, left untouched, stays in the image as
    // it was: there is no option index to store for it.
    const bool in_table = index >= 0 && index < toggle.count;
    if (in_table && fcn_wrt != nullptr && fcn_wrt(index + wrt_ofst) < 0) error_msg(toggle_store_failed);

    con::textcolor(colors[form_fg]);
    con::textbackground(colors[form_bg]);
    con::gotoxy(x, y);
    draw_label(toggle, index);
    return key;
}

int dummy() { return 1; }
