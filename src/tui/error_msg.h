// Numbered error and notice boxes.
#pragma once

// Shows error `err_num` in a shaded pop-up box, rings the bell, waits for a
// key and removes the box without trace. Returns the key's code (0 for an
// extended key, whose scan code is consumed as well); 1 for number 16, which
// closes by itself after one second; 0 when there was no memory for the box
// (a fallback text is left in the message area instead).
int error_msg(int err_num);
