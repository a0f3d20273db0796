/*
 * Asks the terminfo database what a terminal type can do: the check loads the type for itself and
 * frees it again, while the clearing relies on the terminal that is still set up.
 */
#include "platform/terminal_type.h"

#include <curses.h>
#include <term.h>  // its capability macros stay inside this file
#include <unistd.h>

namespace term_type {

std::string unsuitable(const char* type) {
    const std::string name = type != nullptr ? type : "";
    int error = 0;
    // Given a place for its error code, setupterm returns on an unknown type instead of ending the
    // program.
    if (setupterm(name.c_str(), STDOUT_FILENO, &error) != OK) {
        return "The terminal type \"" + name +
               "\" is not known here: set TERM to a type this system has (for example xterm-256color).";
    }
    const char* move_string = tigetstr("cup");
    const bool can_move = move_string != nullptr && move_string != reinterpret_cast<char*>(-1);
    // The answer must be in can_move by now, since this also frees the string it was judged by.
    del_curterm(cur_term);
    if (!can_move) {
        return "The terminal type \"" + name +
               "\" cannot place the cursor: set TERM to a full-screen type (for example xterm-256color).";
    }
    return {};
}

namespace {

// tigetstr gives null for a capability the type lacks and -1 for a name that is no string
// capability.
bool present(const char* capability) {
    return capability != nullptr && capability != reinterpret_cast<char*>(-1) && *capability != '\0';
}

}  // namespace

void clear_screen_left_behind() {
    if (present(tigetstr("rmcup"))) return;  // the terminal gives its own screen back
    if (const char* clear = tigetstr("clear"); present(clear)) putp(clear);
}

}  // namespace term_type
