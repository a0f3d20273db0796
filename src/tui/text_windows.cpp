/*
 * Draws windows and borders on the text console and saves and restores what lies under them.
 * Saving and restoring work in screen coordinates, while borders go through put_cell, which
 * converts from the current window and clips to it. A pop-up saves settings and cells, calls
 * pop_window, writes its text and then restores both; SavedText makes sure that the cells come
 * back and the buffer is freed.
 */
#include "tui/text_windows.h"

#include <new>

namespace {

// Double-line and block characters of code page 437.
constexpr int ch_horizontal = 205;
constexpr int ch_vertical = 186;
constexpr int ch_top_left = 201;
constexpr int ch_top_right = 187;
constexpr int ch_bottom_left = 200;
constexpr int ch_bottom_right = 188;
constexpr int ch_tee_right = 204;
constexpr int ch_tee_left = 185;
constexpr int ch_full_block = 219;

unsigned char* from_heap(std::size_t size) { return new (std::nothrow) unsigned char[size]; }

// Shared by all calls of save_text. A replacement must allocate with new[], because restore_text
// uses delete[].
SaveBufferSource buffer_source = from_heap;

// Writes one character in the current attribute at a window-relative cell,
// without moving the cursor, so that a border drawn into the window's last
// cell never scrolls the window. Cells outside the window are left alone.
void put_cell(int x, int y, int ch) {
    con::TextInfo ti{};
    con::gettextinfo(&ti);
    // In a window starting at screen column 18, x = 1 gives 18 + 1 - 1 = 18.
    const int col = ti.winleft + x - 1;
    const int row = ti.wintop + y - 1;
    if (x < 1 || y < 1 || col > ti.winright || row > ti.winbottom) return;
    const unsigned char cell[2] = {static_cast<unsigned char>(ch), ti.attribute};
    con::puttext(col, row, col, row, cell);
}

}  // namespace

unsigned char* save_text(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > con::screen_width || bottom > con::screen_height || left > right ||
        top > bottom)
        return nullptr;
    // One row and one column more than the rectangle needs, as the old buffers had.
    const auto cells = static_cast<std::size_t>((right - left + 2) * (bottom - top + 2));
    // Two bytes a cell, character and attribute. For the box from 16, 6 to 66, 13 this asks for 52
    // * 9 * 2 = 936 bytes, of which gettext fills 51 * 8 * 2 = 816.
    unsigned char* buf = buffer_source(cells * 2);
    if (buf == nullptr) return nullptr;
    con::gettext(left, top, right, bottom, buf);
    return buf;
}

// The rectangle must be the one given to save_text, since the buffer does not record its size. The
// pointer is dead afterwards.
int restore_text(int left, int top, int right, int bottom, unsigned char* buf) {
    if (buf == nullptr) return 1;
    con::puttext(left, top, right, bottom, buf);
    delete[] buf;
    return 1;
}

void save_text_settings(con::TextInfo* txt) { con::gettextinfo(txt); }

int restore_text_settings(const con::TextInfo* txt) {
    if (txt == nullptr) return 1;
    con::TextInfo now{};
    con::gettextinfo(&now);
    // The mode goes first because a switch resets the window and colours. The cursor goes last
    // because setting a window moves it, and its position counts from that window.
    if (now.currmode != txt->currmode) con::textmode(txt->currmode);
    con::textattr(txt->attribute);
    con::window(txt->winleft, txt->wintop, txt->winright, txt->winbottom);
    con::gotoxy(txt->curx, txt->cury);
    return 1;
}

int pop_window(int left, int top, int right, int bottom, int shadow, int frgnd, int bkgnd, int shade) {
    con::window(left, top, right, bottom);
    if (shadow == 0) {
        con::textcolor(frgnd);
        con::textbackground(bkgnd);
        con::clrscr();
        // The order is top, left, right, bottom. For the rectangle 5, 5 to 75, 20 this is 1, 2,
        // 70, 16, so the sides stand in screen columns 6 and 74.
        make_box(1, 2, right - left, bottom - top + 1);
        // The inner window ends on the box's right side, as the forms expect.
        con::window(left + 2, top + 1, right - 1, bottom - 1);
    } else {
        // A full block shows only the foreground colour, so the background need not be set. The
        // band stops one cell short at the bottom and at the right: a box 51 wide and 8 high gets
        // 7 rows and 50 columns.
        con::textcolor(shade);
        for (int row = 1; row <= bottom - top; ++row) {
            put_cell(1, row, ch_full_block);
            put_cell(2, row, ch_full_block);
        }
        for (int col = 1; col <= right - left; ++col) put_cell(col, 1, ch_full_block);
        con::window(left + 2, top + 1, right, bottom);
        con::textcolor(frgnd);
        con::textbackground(bkgnd);
        con::clrscr();
    }
    return 1;
}

void print_at(int x, int y, const char* text) {
    con::gotoxy(x, y);
    con::cputs(text);
}

void make_box(int top, int left, int right, int bottom) {
    horz_line(left, right, top);
    vert_line(top, bottom, left);
    vert_line(top, bottom, right);
    horz_line(left, right, bottom);
    // Last, because the lines above also fill the corner cells.
    do_corners(left, top, right, bottom);
}

// When both ends are equal one cell is drawn, yet the result is -1; with the ends reversed nothing
// is drawn.
int horz_line(int minx, int maxx, int row) {
    for (int col = minx; col <= maxx; ++col) put_cell(col, row, ch_horizontal);
    return minx < maxx ? 0 : -1;
}

int vert_line(int miny, int maxy, int col) {
    for (int row = miny; row <= maxy; ++row) put_cell(col, row, ch_vertical);
    return miny < maxy ? 0 : -1;
}

void do_corners(int minx, int miny, int maxx, int maxy) {
    put_cell(minx, miny, ch_top_left);
    put_cell(minx, maxy, ch_bottom_left);
    put_cell(maxx, miny, ch_top_right);
    put_cell(maxx, maxy, ch_bottom_right);
}

// Replaces the cells at both ends of a rule, so it has to follow the drawing of the box and the
// line.
void cap_mid_line(int minx, int maxx, int row) {
    put_cell(minx, row, ch_tee_right);
    put_cell(maxx, row, ch_tee_left);
}

SavedText::SavedText(int left, int top, int right, int bottom)
    : left_(left), top_(top), right_(right), bottom_(bottom), buf_(save_text(left, top, right, bottom)) {}

SavedText::~SavedText() { restore(); }

void SavedText::restore() {
    if (buf_ == nullptr) return;
    restore_text(left_, top_, right_, bottom_, buf_);
    // Keeps the destructor from writing the cells and freeing the buffer a second time.
    buf_ = nullptr;
}

// Affects only later saves; a buffer already handed out is still freed with delete[].
void set_save_buffer_source(SaveBufferSource source) {
    buffer_source = source != nullptr ? source : from_heap;
}
