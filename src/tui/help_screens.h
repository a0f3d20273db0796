// The help screens shown on F1.
#pragma once

// Shows help screen `select` (0 editing in pager mode, 1 editing a
// configuration file, 2 main menu, 3 setup menu, 4 programmer selection;
// any other number an empty window), waits for any key and removes it
// without trace. The result carries no information.
int edit_help(int select);
