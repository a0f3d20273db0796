// The text console: an in-memory 80 x 25 screen of code-page 437 cells, with
// the DOS console services the forms are written against (text window,
// cursor, attribute, formatted output, saving and restoring rectangles).
//
// Nothing here touches a terminal. The terminal backend paints this screen
// before every key wait and delay; tests read the cells back directly.
#pragma once

#include <cstdint>

namespace con {

inline constexpr int screen_width = 80;
inline constexpr int screen_height = 25;

// Text modes (only the 80-column colour mode is real; LASTMODE re-selects it).
inline constexpr int LASTMODE = -1;
inline constexpr int C80 = 3;

inline constexpr std::uint8_t default_attribute = 0x07;  // light grey on black

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = default_attribute;
    bool operator==(const Cell&) const = default;
};

// The console's text-info record: window, attributes, mode, size, cursor.
// The cursor is window-relative and 1-based.
struct TextInfo {
    std::uint8_t winleft, wintop, winright, winbottom;
    std::uint8_t attribute, normattr;
    std::uint8_t currmode;
    std::uint8_t screenheight, screenwidth;
    std::uint8_t curx, cury;
};

// --- window and cursor (1-based; window() takes screen coordinates) ---
void window(int left, int top, int right, int bottom);  // ignored when invalid
void clrscr();              // clears the window in the current attribute, cursor to (1, 1)
void clreol();              // clears from the cursor to the window's right edge
void gotoxy(int x, int y);  // window-relative; ignored when outside the window
int wherex();
int wherey();

// --- output at the cursor: wraps at the window's right edge and scrolls the
// window at its bottom. CR, LF, backspace and bell (7) act as on the DOS console.
void putch(int c);
void cputs(const char* s);
// A value in cells of its own: exactly `width` cells at the cursor, the
// bytes of `text` (up to its terminator) as their code-page-437 glyphs,
// control codes too (they never move the cursor or ring), then blanks.
void put_cells(const char* text, int width);
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// --- colours ---
void textcolor(int color);       // low 4 bits and the blink bit (bit 7)
void textbackground(int color);  // low 3 bits
void textattr(int attribute);
int current_attribute();

// --- text settings, rectangles, mode ---
void gettextinfo(TextInfo* info);
// Copies the rectangle (screen coordinates) into buf, two bytes a cell
// (character, attribute), row by row. Returns false for a rectangle that is
// not on the screen.
bool gettext(int left, int top, int right, int bottom, void* buf);
bool puttext(int left, int top, int right, int bottom, const void* buf);
void textmode(int mode);  // clears the screen and resets window and attribute

// --- direct access for the terminal backend and for tests ---
Cell cell(int col, int row);  // screen coordinates, 1-based; blank when outside
const Cell* cells();          // screen_width * screen_height cells, row by row
std::uint64_t revision();     // grows whenever a cell changes
unsigned bell_count();        // bells rung since start (or reset)
void reset();                 // back to the start-up state (tests)

// Called for each bell; the terminal backend installs its own.
using BellHandler = void (*)();
void set_bell_handler(BellHandler handler);

}  // namespace con
