// Terminal keys (as ncurses reports them) turned into DOS key bytes: a plain
// key is its character code, an extended key is 0 followed by its scan code.
#pragma once

#include <array>

namespace term_keys {

struct DosKey {
    std::array<int, 2> bytes{};
    int count = 0;  // 0: no key was pressed (a resize, a mouse event)
};

// The scan code of an extended key that stands for every key the PC keyboard
// has no code for (an unmapped terminal key, a character outside code page
// 437): the forms refuse it with the bell, like any other extended key they
// do not act on.
inline constexpr int no_meaning_scan = 0xFF;

// A function key code from wget_wch (KEY_CODE_YES), e.g. KEY_F(1), KEY_UP.
DosKey from_function_key(int curses_key);
// A character from wget_wch (OK): ASCII, or Unicode mapped to code page 437.
DosKey from_character(char32_t ch);

}  // namespace term_keys
