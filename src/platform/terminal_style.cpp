/*
 * Turns a console attribute byte into curses colours, blink and a colour pair index, and composes
 * the notice for a terminal that is too small. Both halves work from their arguments and constants
 * alone, keep no state and call no curses function. style_for and pairs_needed split at the same
 * 16-colour limit, so a change to the index formula in one must be matched in the other.
 */
#include "platform/terminal_style.h"

#include <algorithm>
#include <cstdio>

namespace term_style {
namespace {

// curses colour numbers (COLOR_BLACK 0, RED 1, GREEN 2, YELLOW 3, BLUE 4,
// MAGENTA 5, CYAN 6, WHITE 7) of the DOS colours 0-7.
constexpr int curses_of_dos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Splits `text` into lines of at most `width` characters, at blanks where it can.
std::vector<std::string> wrap(const std::string& text, std::size_t width) {
    // The width must be at least 1: with 0, cutting a long word would remove nothing and the loop
    // would never end.
    std::vector<std::string> lines;
    std::string line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(pos, end - pos);
        pos = end + 1;
        while (word.size() > width) {  // a word longer than the line is cut
            if (!line.empty()) lines.push_back(line), line.clear();
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        // Two blanks in a row give an empty word, which would otherwise add a stray blank to the
        // line.
        if (word.empty()) continue;
        if (line.empty()) {
            line = word;
        } else if (line.size() + 1 + word.size() <= width) {
            line += ' ' + word;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

// The mask drops the bright bit, so 12 maps like 4 and no value reaches past the table.
int curses_colour(int dos_colour) { return curses_of_dos[dos_colour & 7]; }

Style style_for(std::uint8_t attribute, int colours) {
    const int fg = attribute & 0x0F;
    const int bg = (attribute >> 4) & 0x07;
    Style s;
    s.blink = (attribute & 0x80) != 0;
    s.bg = curses_colour(bg);
    const bool bright = (fg & 0x08) != 0;
    if (colours >= 16) {
        s.fg = curses_colour(fg) + (bright ? 8 : 0);
        s.pair = (fg ^ 7) * 8 + bg;  // light grey (7) on black (0) is pair 0
    } else {
        s.fg = curses_colour(fg);
        s.bold = bright;
        // Bright and normal share a pair here because bold tells them apart: attribute 0x1E has fg
        // 14 and bg 1, which gives (6 ^ 7) * 8 + 1 = 9.
        s.pair = ((fg & 7) ^ 7) * 8 + bg;
    }
    return s;
}

int pairs_needed(int colours) { return colours >= 16 ? 128 : 64; }

bool fits(int rows, int columns) { return rows >= needed_rows && columns >= needed_columns; }

std::vector<std::string> too_small_notice(int rows, int columns, bool keys_leave) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "The terminal is too small: it has %d x %d cells and needs %d x %d. "
                  "Please make it larger.%s",
                  std::max(columns, 0), std::max(rows, 0), needed_columns, needed_rows,
                  keys_leave ? " Or press 0 or Esc to leave." : "");
    std::vector<std::string> lines = wrap(text, static_cast<std::size_t>(std::max(columns, 1)));
    if (rows < 0) rows = 0;
    // Lines are dropped from the end, so a terminal with no rows gets an empty notice.
    if (lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
    return lines;
}

}  // namespace term_style
