// Terminal keys (as ncurses reports them) turned into DOS key bytes: a plain
// key is its character code, an extended key is 0 followed by its scan code.
#pragma once

#include <array>

namespace term_keys {

struct DosKey {
    std::array<int, 2> bytes{};
    int count = 0;  // 0: the key has no DOS meaning and is dropped
};

// A function key code from wget_wch (KEY_CODE_YES), e.g. KEY_F(1), KEY_UP.
DosKey from_function_key(int curses_key);
// A character from wget_wch (OK): ASCII, or Unicode mapped to code page 437.
DosKey from_character(char32_t ch);

}  // namespace term_keys
