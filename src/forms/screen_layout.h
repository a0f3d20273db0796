// The fixed frame of the editor screen and the static labels of each page.
//
//   row 1, 24   outer double-line box          row 2   page tag, model, version
//   rows 3, 15, 22  rules with T-caps           rows 4..14, cols 2..79  form window
//   rows 16..21, cols 3..77  message area       row 23  key line
#pragma once

#include <span>

// The form window (screen coordinates) in which pages draw labels and fields.
inline constexpr int form_left = 2, form_top = 4, form_right = 79, form_bottom = 14;

// Clears the screen and draws the frame, the key line, "MESSAGE AREA", the
// model line of the current model id and the version. Leaves the whole screen
// (1, 1, 80, 25) as the window. Uses the current colours. In wideedit an
// unknown model id shows error 18 and leaves the model line empty.
void screen_boarder();

// Prints the page tag ("E1 " .. "E15" in pager mode, "C1 " .. "C15" in file
// mode), clears the form window and prints the labels of page pg_num (1..15).
// Leaves the window (1, 1, 80, 24) active. Any other page number does nothing.
void screen(int pg_num);

// A static label at form-window position (x, y); a two-line label has its
// second line at (x, y + 1).
struct PageLabel {
    int x;
    int y;
    const char* first;
    const char* second = nullptr;
};

// The static labels screen() prints for page pg_num, in print order. Pages 4
// and 15 draw their own labels (they depend on the settings): none here.
std::span<const PageLabel> page_labels(int pg_num);

// The model line of this program for a model id; "" for an id it does not know.
const char* model_line(int model_id);
