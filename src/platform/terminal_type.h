// Whether the terminal type named by TERM can show the console.
#pragma once

#include <string>

namespace term_type {

// Empty when the type is known and can place the cursor, else the message
// that says what is wrong. Looks the type up on its own: newterm() keeps
// memory of a type it could not find and draws nonsense on a type without
// cursor moves.
std::string unsuitable(const char* type);

// On a terminal without a separate screen for full-screen programs (vt100,
// the Linux console) what the program drew stays after it ends: clears it
// and homes the cursor. Call after endwin(), while the terminal is still set up.
void clear_screen_left_behind();

}  // namespace term_type
