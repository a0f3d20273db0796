// The help screens shown on F1.
#pragma once

#include <span>

#include "tui/popup_box.h"

// Shows help screen `select` (0 editing in pager mode, 1 editing a
// configuration file, 2 main menu, 3 setup menu, 4 programmer selection;
// any other number an empty window), waits for any key and removes it
// without trace. The result carries no information.
int edit_help(int select);

// A program around the editors gives its own help to F1 of every field (the
// field engine shows help screen `help_key_sel`): it sets help_key_sel to
// program_help_screen and hands its lines here (they must stay valid).
inline constexpr int program_help_screen = 5;
void set_program_help(std::span<const BoxLine> lines);

// The same window with a program's own lines (positions inside the window,
// columns 1 to 68, rows 1 to 14).
int show_help_lines(std::span<const BoxLine> lines);
