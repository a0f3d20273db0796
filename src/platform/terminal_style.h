// How a console attribute byte is shown on a curses terminal, and what the
// terminal shows when it is too small. Plain data, no curses calls, so that
// it can be checked headless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace term_style {

// Console attribute: foreground in bits 0-3, background in bits 4-6, blink
// in bit 7. Colours in DOS order (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, 8-15 their bright forms).
struct Style {
    int pair = 0;       // colour pair index; light grey on black is 0
    int fg = 7;         // curses colour number of the foreground
    int bg = 0;         // curses colour number of the background
    bool bold = false;  // bright foreground on a terminal with fewer than 16 colours
    bool blink = false;
};

// The DOS colour number (0-7) as a curses colour number (COLOR_BLACK ...).
int curses_colour(int dos_colour);

// The style of an attribute on a terminal with `colours` colours. Pair
// indexes are chosen so that light grey on black is 0 and every index fits
// in 0..63 (8 colours) or 0..127 (16 or more colours).
Style style_for(std::uint8_t attribute, int colours);
// How many pair indexes style_for() may use (one more than the highest).
int pairs_needed(int colours);

// The console needs this many cells.
inline constexpr int needed_columns = 80;
inline constexpr int needed_rows = 25;
bool fits(int rows, int columns);

// The notice shown while the terminal is too small, wrapped to `columns`
// (at least one character) and cut to `rows` lines; with `keys_leave`, it
// says that 0 or Esc leaves.
std::vector<std::string> too_small_notice(int rows, int columns, bool keys_leave = false);

}  // namespace term_style
