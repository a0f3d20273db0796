/*
 * Turns console key reads into single codes, fetching an extended key's second half at once so
 * that its scan code is not taken for the next key.
 */
#include "dialogue/dialogue_keys.h"

#include "platform/keyboard.h"
#include "tui/help_screens.h"

#include <cctype>

namespace {
constexpr int setup_help_screen = 3;  // "Program Setup Menu Help"
}

int read_whole_key() {
    const int c = kbd::getch();
    if (c == 0) return EXTENDED_KEY | kbd::getch();
    return c;
}

int read_answer_key() {
    const int c = kbd::getche();
    if (c == 0) {
        const int scan = kbd::getch();
        if (scan == kbd::F1) edit_help(setup_help_screen);
        return EXTENDED_KEY | scan;
    }
    // The cast keeps the argument in the range toupper accepts.
    return std::toupper(static_cast<unsigned char>(c));
}

void discard_waiting_keys() {
    while (kbd::kbhit()) kbd::getch();
}
