// The shaded box that the caution prompts, the error messages and the batch's
// notices share: the screen under it is saved, the box opened, its lines written, and screen,
// colours, window and cursor given back exactly as before.
#pragma once

#include <span>

struct BoxLine {
    int x, y;  // inside the box's text area
    const char* text;
    int color_before = -1;  // >= 0: text colour switched to this before the line
};

struct BoxStyle {
    int frgnd, bkgnd, shade;
};

// The box's screen rectangle.
inline constexpr int box_left = 16, box_top = 6, box_right = 66, box_bottom = 13;

enum class BoxClose { on_key, after_one_second };

// Shows the box and returns the key that closed it (0 for an extended key,
// whose scan code is read as well) or 1 when it closed by itself.
// Returns `no_memory_result` when the screen could not be saved; the
// message area is then left with "No memory left for error display" and
// `fallback` below it.
int show_popup_box(BoxStyle style, std::span<const BoxLine> lines, BoxClose close, const char* fallback,
                   int no_memory_result);
// The same with the fallback "Error Number = <number>".
int show_popup_box(int number, BoxStyle style, std::span<const BoxLine> lines, BoxClose close,
                   int no_memory_result);

// One key for a pop-up: the first byte, with an extended key's scan code consumed.
int read_popup_key();
