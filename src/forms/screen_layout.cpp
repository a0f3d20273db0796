/*
 * Draws the fixed parts of the editor screen: the frame with its key line and model name, and the
 * labels of each form page. The labels are constant tables in form window coordinates, which
 * page_labels selects by page number and screen prints after clearing the form window.
 * screen_boarder clears the whole display, so it has to run before screen, which then replaces
 * just the page number and the form area.
 */
#include "forms/screen_layout.h"

#include <cstring>

#include <span>

#include "image/family.h"
#include "image/model.h"
#include "platform/console.h"
#include "tui/error_msg.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"

namespace {

using Label = PageLabel;

// The label lengths fix where the values go: "ADDRESS 1 - " is 12 characters from column 2, so its
// value starts at column 14, and "SUBADDRESS - " is 13 from column 35, giving 48. update_ids in
// interlocks.cpp uses these columns and rows, so both must change together.
constexpr Label page01[] = {
    {2, 2, "ADDRESS 1 - "},   {45, 2, "ADDRESS 2 - "},   {10, 4, "ADDRESS 3 - "},  {10, 6, "ADDRESS 4 - "},
    {10, 8, "ADDRESS 5 - "},  {10, 10, "ADDRESS 6 - "},  {35, 4, "SUBADDRESS - "}, {35, 6, "SUBADDRESS - "},
    {35, 8, "SUBADDRESS - "}, {35, 10, "SUBADDRESS - "},
};

// Pages 2, 3, 10 and 11 share one grid: the left column top to bottom, then
// the right column.
constexpr Label page02[] = {
    {2, 2, "ADDRESS 1A", "DATA TYPE:"},  {2, 5, "ADDRESS 1C", "DATA TYPE:"},
    {2, 8, "ADDRESS 2A", "DATA TYPE:"},  {45, 2, "ADDRESS 1B", "DATA TYPE:"},
    {45, 5, "ADDRESS 1D", "DATA TYPE:"}, {45, 8, "ADDRESS 2B", "DATA TYPE:"},
};
constexpr Label page03[] = {
    {2, 2, "ADDRESS 2C", "DATA TYPE:"}, {2, 5, "ADDRESS 3", "DATA TYPE:"},
    {2, 8, "ADDRESS 5", "DATA TYPE:"},  {45, 2, "ADDRESS 2D", "DATA TYPE:"},
    {45, 5, "ADDRESS 4", "DATA TYPE:"}, {45, 8, "ADDRESS 6", "DATA TYPE:"},
};
constexpr Label page10[] = {
    {2, 2, "MAIL DROP", "ADDRESS 1A:"},  {2, 5, "MAIL DROP", "ADDRESS 1C:"},
    {2, 8, "MAIL DROP", "ADDRESS 2A:"},  {45, 2, "MAIL DROP", "ADDRESS 1B:"},
    {45, 5, "MAIL DROP", "ADDRESS 1D:"}, {45, 8, "MAIL DROP", "ADDRESS 2B:"},
};
constexpr Label page11[] = {
    {2, 2, "MAIL DROP", "ADDRESS 2C:"}, {2, 5, "MAIL DROP", "ADDRESS 3:"},
    {2, 8, "MAIL DROP", "ADDRESS 5:"},  {45, 2, "MAIL DROP", "ADDRESS 2D:"},
    {45, 5, "MAIL DROP", "ADDRESS 4:"}, {45, 8, "MAIL DROP", "ADDRESS 6:"},
};

// A caption split over two entries needs the same column and adjacent rows, because label_of in
// page_view.cpp joins a one-line label to the one directly above it. Rows 5 and 6 at column 2 are
// such a pair.
constexpr Label page05[] = {
    {2, 2, "DUPLICATE MESSAGE DETECTION:"},
    {2, 5, "CHANGE POWER ON"},
    {2, 6, "MESSAGE FROM MENU:"},
    {2, 9, "CLOCK DISPLAY:"},
    {45, 2, "   REPEAT PAGE INHIBIT:"},
    {45, 5, "POWER"},
    {45, 6, "ON MESSAGE:"},
};

constexpr Label page06[] = {
    {10, 4, "PRESET MESSAGE FUNCTION:"},
    {10, 8, "PRESET MESSAGE CODE:"},
};

// The bottom-right label reads "PRESET:" on both pages.
constexpr Label page07[] = {
    {2, 2, "PRESET", "MESSAGE 01:"},  {2, 5, "PRESET", "MESSAGE 03:"},  {2, 8, "PRESET", "MESSAGE 05:"},
    {45, 2, "PRESET", "MESSAGE 02:"}, {45, 5, "PRESET", "MESSAGE 04:"}, {45, 8, "PRESET:", "MESSAGE 06:"},
};
constexpr Label page08[] = {
    {2, 2, "PRESET", "MESSAGE 07:"},
    {2, 8, "PRESET", "MESSAGE 09:"},
    {45, 2, "PRESET", "MESSAGE 08:"},
    {45, 8, "PRESET:", "MESSAGE 10:"},
};

constexpr Label page09[] = {
    {2, 2, "SCREEN", "RESET TIME:"},           {2, 5, "NORMAL", "ALERT FREQUENCY:"},
    {2, 9, "LOW VOLTAGE", "ALERT FREQUENCY:"}, {45, 2, "MAXIMUM", "MSG LENGTH:"},
    {45, 5, "NORMAL", "ALERT MODE:"},          {45, 9, "LOW VOLTAGE", "ALERT MODE:"},
};

constexpr Label page12[] = {
    {2, 2, "\"INF\" PREFIX"},       {2, 3, "ON MAIL DROP CALLS:"}, {2, 6, "OUT OF RANGE INDICATOR:"},
    {45, 2, "NUMBER EACH MESSAGE"}, {45, 3, "ON NORMAL CALLS:"},   {45, 6, "ERASE TONE ONLY MESSAGES:"},
};

constexpr Label page13[] = {
    {2, 2, "MESSAGE ERROR"},        {2, 3, "ALERT FUNCTION:"},    {2, 7, "RECEIVE"},
    {2, 8, "INHIBITION FUNCTION:"}, {45, 2, "AUTOMATIC MESSAGE"}, {45, 3, "ERASE AFTER ONE WEEK:"},
    {45, 7, "CHANGE RECEIVE"},      {45, 8, "INHIBITION CODES:"},
};

constexpr Label page14[] = {
    {2, 2, "\"SOH\" CODE:"},  {2, 6, "\"INH\" CODE:"},  {2, 10, "\"STX\" CODE:"},
    {45, 2, "\"HED\" CODE:"}, {45, 6, "\"CAN\" CODE:"},
};

// A label's second line goes directly below the first at the same column; a null second means a
// one-line label.
void print_labels(std::span<const Label> labels) {
    for (const Label& label : labels) {
        print_at(label.x, label.y, label.first);
        if (label.second != nullptr) print_at(label.x, label.y + 1, label.second);
    }
}

// Both lists name the same three rows. Rows 15 and 22 enclose the message area, which occupies
// rows 16 to 21.
constexpr int rule_rows[] = {22, 3, 15};
constexpr int cap_rows[] = {15, 3, 22};

}  // namespace

// Page 4 and page 15 have no table here and get an empty span, as does any number out of range.
// The spans refer to constant arrays, so they stay valid after the call.
std::span<const PageLabel> page_labels(int pg_num) {
    switch (pg_num) {
    case 1: return page01;
    case 2: return page02;
    case 3: return page03;
    case 5: return page05;
    case 6: return page06;
    case 7: return page07;
    case 8: return page08;
    case 9: return page09;
    case 10: return page10;
    case 11: return page11;
    case 12: return page12;
    case 13: return page13;
    case 14: return page14;
    default: return {};
    }
}

// An unknown id yields an empty string instead of null, which lets screen_boarder test the first
// character directly.
const char* model_line(int model_id) {
    const FamilyModel* model = find_model(model_id);
    return model != nullptr ? model->name : "";
}

void screen_boarder() {
    con::window(1, 1, 80, 25);
    con::clrscr();
    make_box(1, 1, 80, 24);
    for (int row : rule_rows) horz_line(1, 80, row);
    for (int row : cap_rows) cap_mid_line(1, 80, row);
    print_at(5, 23, "F1-Help  F2-Load  F3-Read  F4-Write  Esc-Abort  Space-Toggle  PGUP/PGDN");
    // Printed after the rules because it sits on the rule of row 15, which would otherwise
    // overwrite it.
    print_at(33, 15, "MESSAGE AREA");
    const char* model = model_line(pauid);
    if (*model == '\0' && this_family().unknown_model_is_error) {
        error_msg(18);
        // The prints below use full-screen coordinates, so the window is set again after the error
        // message.
        con::window(1, 1, 80, 25);
    }
    print_at(23, 2, model);
    print_at(65, 2, "Version: ");
    // The length ends at the first null character or at one less than the array size, whichever
    // comes first.
    con::put_cells(version, static_cast<int>(strnlen(version, sizeof version - 1)));
}

void screen(int pg_num) {
    if (pg_num < 1 || pg_num > 15) return;
    con::window(1, 1, 80, 24);
    con::gotoxy(3, 2);
    // The number is left-aligned in two cells, so going from page 10 to page 9 prints "9 " and
    // erases the old second digit.
    con::cprintf("%c%-2d", help_key_sel == 0 ? 'E' : 'C', pg_num);
    con::window(form_left, form_top, form_right, form_bottom);
    con::clrscr();
    print_labels(page_labels(pg_num));
    // On return the window is no longer the form window, so code that prints at form coordinates
    // has to select that window again.
    con::window(1, 1, 80, 24);
}
