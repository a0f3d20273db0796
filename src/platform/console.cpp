/*
 * Holds the screen, text window, cursor and attribute in one static Console reached through
 * state(). Bytes from putch, cputs and cprintf pass through put_one, which acts on control codes
 * and hands the rest to put_glyph; put_cells goes to put_glyph directly. Apart from reset(), cells
 * are written through set_cell, which raises the revision only when a cell differs. The cursor
 * counts from the window's corner while at() and set_cell take screen coordinates, so the window's
 * origin is added in between.
 */
#include "platform/console.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace con {
namespace {

// Both edges belong to the window, so columns 10 to 19 give a width of 10.
struct Window {
    int left = 1, top = 1, right = screen_width, bottom = screen_height;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

struct Console {
    std::array<Cell, screen_width * screen_height> screen{};
    Window win;
    std::uint8_t attribute = default_attribute;
    std::uint8_t normal_attribute = default_attribute;
    int mode = C80;
    // Between calls x stays within 1..width() and y within 1..height(); put_glyph relies on that
    // to stay inside the window.
    int x = 1, y = 1;  // cursor, window-relative
    std::uint64_t revision = 0;
    unsigned bells = 0;
    BellHandler bell = nullptr;
};

Console& state() {
    static Console console;
    return console;
}

// Does no bounds check, so callers pass coordinates already known to be on the screen. Column 80
// of row 25 is index 24 * 80 + 79 = 1999, the last cell.
Cell& at(int col, int row) {
    return state().screen[static_cast<std::size_t>((row - 1) * screen_width + (col - 1))];
}

void set_cell(int col, int row, Cell value) {
    Cell& c = at(col, row);
    if (c != value) {
        c = value;
        ++state().revision;
    }
}

bool on_screen(int left, int top, int right, int bottom) {
    return left >= 1 && top >= 1 && right <= screen_width && bottom <= screen_height && left <= right &&
           top <= bottom;
}

void fill_window_row(int row, Cell value) {
    const Window& w = state().win;
    for (int col = w.left; col <= w.right; ++col) set_cell(col, row, value);
}

// Copies from the top down, so each row is read before it is overwritten. A window one row high
// skips the copying and is just blanked.
void scroll_window_up() {
    const Window& w = state().win;
    for (int row = w.top; row < w.bottom; ++row)
        for (int col = w.left; col <= w.right; ++col) set_cell(col, row, at(col, row + 1));
    fill_window_row(w.bottom, Cell{' ', state().attribute});
}

// Keeps the column: text needs "\r\n" to start the next line at the left edge.
void line_feed() {
    Console& c = state();
    if (c.y < c.win.height()) {
        ++c.y;
    } else {
        scroll_window_up();
    }
}

void ring_bell() {
    Console& c = state();
    ++c.bells;
    if (c.bell) c.bell();
}

void put_glyph(unsigned char ch) {
    Console& c = state();
    set_cell(c.win.left + c.x - 1, c.win.top + c.y - 1, Cell{ch, c.attribute});
    // The wrap comes right after the last column is filled, not before the next glyph. In the full
    // window a glyph put at (80, 25) therefore scrolls at once and ends up in row 24.
    if (++c.x > c.win.width()) {
        c.x = 1;
        line_feed();
    }
}

void put_one(unsigned char ch) {
    Console& c = state();
    switch (ch) {
    case '\a': ring_bell(); return;
    case '\r': c.x = 1; return;
    case '\n': line_feed(); return;
    case '\b':
        // Moves without erasing, and stops at column 1 instead of going back to the line above.
        if (c.x > 1) --c.x;
        return;
    default: put_glyph(ch); return;
    }
}

}  // namespace

void window(int left, int top, int right, int bottom) {
    if (!on_screen(left, top, right, bottom)) return;
    Console& c = state();
    c.win = Window{left, top, right, bottom};
    // The old position may lie outside the new window, so the cursor goes home. The cells are left
    // as they are.
    c.x = 1;
    c.y = 1;
}

void clrscr() {
    Console& c = state();
    for (int row = c.win.top; row <= c.win.bottom; ++row) fill_window_row(row, Cell{' ', c.attribute});
    c.x = 1;
    c.y = 1;
}

void clreol() {
    Console& c = state();
    const int row = c.win.top + c.y - 1;
    for (int col = c.win.left + c.x - 1; col <= c.win.right; ++col)
        set_cell(col, row, Cell{' ', c.attribute});
}

void gotoxy(int x, int y) {
    Console& c = state();
    if (x < 1 || y < 1 || x > c.win.width() || y > c.win.height()) return;
    c.x = x;
    c.y = y;
}

int wherex() { return state().x; }
int wherey() { return state().y; }

void putch(int ch) { put_one(static_cast<unsigned char>(ch)); }

void cputs(const char* s) {
    if (s == nullptr) return;
    for (; *s != '\0'; ++s) put_one(static_cast<unsigned char>(*s));
}

void put_cells(const char* text, int width) {
    int i = 0;
    for (; text != nullptr && i < width && text[i] != '\0'; ++i)
        put_glyph(static_cast<unsigned char>(text[i]));
    // Goes on from where the text stopped, so the two loops together write `width` cells; a null
    // text gives blanks only.
    for (; i < width; ++i) put_glyph(' ');
}

int cprintf(const char* format, ...) {
    std::array<char, 512> small{};
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass over the arguments needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(small.data(), small.size(), format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return n;
    }
    // n leaves out the terminator: 511 characters still fit in the 512 bytes, while 512 take the
    // second pass with a buffer of 513.
    if (static_cast<std::size_t>(n) < small.size()) {
        va_end(again);
        cputs(small.data());
        return n;
    }
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, again);
    va_end(again);
    cputs(big.data());
    return n;
}

void textcolor(int color) {
    Console& c = state();
    // Keeps the background bits and replaces the rest: 0x17 with colour 0x8E becomes 0x10 | 0x8E =
    // 0x9E.
    c.attribute = static_cast<std::uint8_t>((c.attribute & 0x70) | (color & 0x8F));
}

void textbackground(int color) {
    Console& c = state();
    // Keeps the foreground and the blink bit: 0x9E with colour 4 becomes 0x8E | 0x40 = 0xCE.
    c.attribute = static_cast<std::uint8_t>((c.attribute & 0x8F) | ((color & 0x07) << 4));
}

void textattr(int attribute) { state().attribute = static_cast<std::uint8_t>(attribute); }

int current_attribute() { return state().attribute; }

void gettextinfo(TextInfo* info) {
    if (info == nullptr) return;
    const Console& c = state();
    info->winleft = static_cast<std::uint8_t>(c.win.left);
    info->wintop = static_cast<std::uint8_t>(c.win.top);
    info->winright = static_cast<std::uint8_t>(c.win.right);
    info->winbottom = static_cast<std::uint8_t>(c.win.bottom);
    info->attribute = c.attribute;
    info->normattr = c.normal_attribute;
    info->currmode = static_cast<std::uint8_t>(c.mode);
    info->screenheight = screen_height;
    info->screenwidth = screen_width;
    info->curx = static_cast<std::uint8_t>(c.x);
    info->cury = static_cast<std::uint8_t>(c.y);
}

// The caller's buffer must hold 2 * columns * rows bytes, 4000 for the whole screen. Window and
// cursor play no part.
bool gettext(int left, int top, int right, int bottom, void* buf) {
    if (buf == nullptr || !on_screen(left, top, right, bottom)) return false;
    auto* out = static_cast<unsigned char*>(buf);
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) {
            const Cell& c = at(col, row);
            *out++ = c.ch;
            *out++ = c.attr;
        }
    return true;
}

// Takes the layout gettext() writes. The rectangle is checked before the first cell changes, so a
// refused call leaves the screen untouched.
bool puttext(int left, int top, int right, int bottom, const void* buf) {
    if (buf == nullptr || !on_screen(left, top, right, bottom)) return false;
    const auto* in = static_cast<const unsigned char*>(buf);
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) {
            set_cell(col, row, Cell{in[0], in[1]});
            in += 2;
        }
    return true;
}

void textmode(int mode) {
    Console& c = state();
    c.mode = C80;  // the only mode there is; LASTMODE and C80 both land here
    (void)mode;
    // Attribute and window must be reset before clrscr(), which uses both; otherwise only the old
    // window would be cleared, in the old colours.
    c.attribute = c.normal_attribute;
    c.win = Window{};
    clrscr();
}

Cell cell(int col, int row) {
    if (col < 1 || row < 1 || col > screen_width || row > screen_height) return Cell{};
    return at(col, row);
}

const Cell* cells() { return state().screen.data(); }
std::uint64_t revision() { return state().revision; }
unsigned bell_count() { return state().bells; }

void reset() {
    Console& c = state();
    const BellHandler keep = c.bell;
    // The revision goes on counting instead of restarting at 0, so whoever compares it with an
    // earlier value sees that the screen was replaced.
    const std::uint64_t rev = c.revision + 1;
    c = Console{};
    c.bell = keep;
    c.revision = rev;
}

void set_bell_handler(BellHandler handler) { state().bell = handler; }

}  // namespace con
