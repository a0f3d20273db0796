// Questions on the controlling terminal for programs that run without the
// full screen: a line typed without echo (a password), or Enter to go on.
// Standard input and output stay free for data; nothing is asked when there
// is no terminal.
#pragma once

#include <optional>
#include <string>

namespace prompt {

// True when the program has a terminal to ask on (its standard input is one).
bool terminal_present();

// Shows `question` on the terminal and reads one line with echo off; the
// terminal's settings come back as they were. Nothing without a terminal
// (or at the end of its input).
std::optional<std::string> hidden_line(const std::string& question);

// Shows `question` and waits for Enter; false without a terminal or at the
// end of its input.
bool wait_for_enter(const std::string& question);

}  // namespace prompt
