// The terminal backend: paints the console with ncursesw and turns terminal
// keys into DOS key codes. The only module that knows about ncurses.
#pragma once

#include <string>

namespace term {

// Takes over the terminal (installs the display and the key source). Returns
// an empty string on success, else a message saying why it cannot run (not a
// terminal, unknown TERM, ...); the terminal is left untouched then.
std::string start();

// Gives the terminal back in a sane state. Safe to call more than once and
// when start() failed.
void stop();

bool active();

}  // namespace term
