// The field engine: text fields, toggle fields and the movement between the
// fields of a page. Values reach the pager image only through the store and
// read routines the callers hand in.
//
// Key codes: a plain key is its character code, an extended key its scan
// code (Enter 13, Esc 27, F1 59, F2 60, F3 61, F4 62, Up 72, PgUp 73,
// Left 75, Right 77, Down 80, PgDn 81). A text field that fills up ends by
// itself; it then returns field_filled(last character), a code of its own,
// so that a typed "<" or "H" is never taken for F2 or Up.
#pragma once

#include <array>
#include <cstddef>
#include <span>

// "The field filled up"; the low byte is the last character typed.
inline constexpr int KEY_FIELD_FILLED = 0x100;
constexpr int field_filled(int ch) { return KEY_FIELD_FILLED | (ch & 0xFF); }
constexpr bool is_field_filled(int key) { return (key & KEY_FIELD_FILLED) != 0; }
constexpr int filled_char(int key) { return key & 0xFF; }

// Entry kinds of a text field.
inline constexpr int ENTRY_DIGITS = 1;        // 0-9
inline constexpr int ENTRY_PRINTABLE = 2;     // every printable ASCII character
inline constexpr int ENTRY_NAME = 3;          // letters, digits, space, "."; only Enter/Esc end it
inline constexpr int ENTRY_ALPHANUMERIC = 4;  // letters and digits

// Store routine of a text field: reads the caller's edit string, stores it,
// returns a negative value to refuse it.
using text_store_fn = int (*)();
// Read and store routines of a toggle field (codes; negative store = failure).
using toggle_read_fn = int (*)();
using toggle_store_fn = int (*)(int);

// A toggle field's option labels (all of one width) with their number, so
// that a code outside the table is never looked up. Made from an array, a
// span, or a pointer with its count: LabelTable{secondary, secondary_count}.
struct LabelTable {
    const char* const* labels = nullptr;
    int count = 0;

    constexpr LabelTable(const char* const* first, int n) : labels(first), count(n) {}
    template <std::size_t N>
    constexpr LabelTable(const char* const (&table)[N])  // NOLINT: implicit by design
        : labels(table), count(static_cast<int>(N)) {}
    template <std::size_t N>
    constexpr LabelTable(const std::array<const char*, N>& table)  // NOLINT: implicit by design
        : labels(table.data()), count(static_cast<int>(N)) {}
    constexpr LabelTable(std::span<const char* const> table)  // NOLINT: implicit by design
        : labels(table.data()), count(static_cast<int>(table.size())) {}
};

// Reads one entry into `input` (at least fwidth + 1 bytes, fwidth <= 79)
// without storing it. Returns 13/27, a navigation or function key's scan
// code, or field_filled(c) when the field filled up.
int do_field(int fwidth, int x, int y, char* input, int entry_sel, int paswrd);

// Edits the text field at (x, y) whose value is the edit string `array`
// (fwidth + 1 bytes); stores through fcn_wrt, repeating the entry while it
// refuses, unless the field ended on Esc, F2 or F3. Sets *rdwrt on a change.
int go_field_str(int x, int y, int fwidth, int* rdwrt, char* array, text_store_fn fcn_wrt, int type_field,
                 int password);

// 1 when entry kind `entry_sel` accepts the character, else -1.
int entry_comp(int entry_sel, int key);

// The next field number (0..max) for the key; may turn *key into 73 (next
// page) or 81 (previous page). Rings the bell for an Up/Down that cannot move.
int inc_field1(int field, int* key, int max);

// Edits the toggle field at (x, y): shows toggle[fcn_rd() - rd_ofst], lets
// Space cycle through the first num_opt labels, then stores through
// fcn_wrt(index + wrt_ofst) whatever key ended it (error 4 on failure).
// An index outside the table shows blanks and is not stored back; Space
// then starts at the first label.
int godo_toggle(int x, int y, LabelTable toggle, int* rdwrt, int num_opt, toggle_read_fn fcn_rd, int rd_ofst,
                toggle_store_fn fcn_wrt, int wrt_ofst);

// The key loop of a toggle field; *sel_opt is the current index.
int toggle_fields(int* sel_opt, LabelTable toggle_ary, int* rdwrt, int num_opts, int x, int y);

// A store routine that accepts anything.
int dummy();
