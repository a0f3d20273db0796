// Numbered yes/no questions (and one notice) in a shaded pop-up box.
#pragma once

// Shows caution `caution_num`, rings the bell, waits for one key and removes
// the box without trace. Returns the key's code (0 for an extended key, whose
// scan code is consumed as well), or -1 when there was no memory for the box
// (a one-line fallback text is left in the message area instead). Callers
// take only "Y" or "y" as yes.
int caution(int caution_num);
