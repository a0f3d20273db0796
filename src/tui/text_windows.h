// Pop-up windows and double-line borders on the text console.
//
// Coordinates are (column, row), 1-based. save_text, restore_text and
// pop_window take screen coordinates; the drawing routines are relative to
// the current text window.
#pragma once

#include <cstddef>

#include "platform/console.h"

// Copies the screen rectangle into a new heap buffer (two bytes a cell).
// Returns null, saving nothing, when no memory can be had or the rectangle
// is not on the screen. The buffer is freed by restore_text.
unsigned char* save_text(int left, int top, int right, int bottom);

// Writes the saved cells back to the same rectangle and frees the buffer.
int restore_text(int left, int top, int right, int bottom, unsigned char* buf);

// The current window, attributes, mode and cursor.
void save_text_settings(con::TextInfo* txt);

// Re-selects the saved mode (only when it differs, since a switch clears
// the screen), then the attribute, the window and the cursor.
int restore_text_settings(const con::TextInfo* txt);

// Opens a pop-up on the screen rectangle and leaves the current window set
// to its cleared inside in frgnd on bkgnd. shadow = 0: a double-line box;
// otherwise a block band in colour `shade` down the left and along the top.
int pop_window(int left, int top, int right, int bottom, int shadow, int frgnd, int bkgnd, int shade);

// Writes text at (x, y) of the current window.
void print_at(int x, int y, const char* text);

void make_box(int top, int left, int right, int bottom);
int horz_line(int minx, int maxx, int row);  // 0 when minx < maxx, else -1
int vert_line(int miny, int maxy, int col);  // 0 when miny < maxy, else -1
void do_corners(int minx, int miny, int maxx, int maxy);
void cap_mid_line(int minx, int maxx, int row);  // T-pieces joining a rule to the box

// A saved screen rectangle that is given back (restored) at the latest when
// the owner goes out of scope, so a pop-up never leaks its buffer.
class SavedText {
public:
    SavedText(int left, int top, int right, int bottom);
    ~SavedText();
    SavedText(const SavedText&) = delete;
    SavedText& operator=(const SavedText&) = delete;

    bool ok() const { return buf_ != nullptr; }
    void restore();  // writes the cells back once; later calls do nothing

private:
    int left_, top_, right_, bottom_;
    unsigned char* buf_;
};

// Where save_text gets a buffer of `size` bytes (new[] (nothrow) unless
// another source is installed); null is an exhausted heap. restore_text
// frees it with delete[]. nullptr goes back to the heap.
using SaveBufferSource = unsigned char* (*)(std::size_t size);
void set_save_buffer_source(SaveBufferSource source);
