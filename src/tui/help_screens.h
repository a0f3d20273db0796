// The help screens shown on F1.
#pragma once

#include <span>

#include "tui/popup_box.h"

// Shows help screen `select` (0 editing in pager mode, 1 editing a
// configuration file, 2 main menu, 3 setup menu, 4 programmer selection;
// any other number an empty window), waits for any key and removes it
// without trace. The result carries no information.
int edit_help(int select);

// The same window with a program's own lines (positions inside the window,
// columns 1 to 68, rows 1 to 14).
int show_help_lines(std::span<const BoxLine> lines);
