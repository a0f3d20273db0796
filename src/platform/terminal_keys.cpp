#include "platform/terminal_keys.h"

#include "platform/cp437.h"
#include "platform/keyboard.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace term_keys {
namespace {

DosKey plain(int code) { return DosKey{{code, 0}, 1}; }
DosKey extended(int scan) { return DosKey{{0, scan}, 2}; }

struct Mapping {
    int curses_key;
    int scan;
};

// Keypad keys (KEY_A1 ...) are the numeric pad's corners with Num Lock off.
constexpr Mapping extended_keys[] = {
    {KEY_HOME, kbd::HOME}, {KEY_A1, kbd::HOME},   {KEY_UP, kbd::UP},       {KEY_PPAGE, kbd::PGUP},
    {KEY_A3, kbd::PGUP},   {KEY_LEFT, kbd::LEFT}, {KEY_RIGHT, kbd::RIGHT}, {KEY_END, kbd::END},
    {KEY_C1, kbd::END},    {KEY_DOWN, kbd::DOWN}, {KEY_NPAGE, kbd::PGDN},  {KEY_C3, kbd::PGDN},
    {KEY_IC, kbd::INS},    {KEY_DC, kbd::DEL},
};

}  // namespace

DosKey from_function_key(int curses_key) {
    if (curses_key >= KEY_F(1) && curses_key <= KEY_F(10)) return extended(kbd::F1 + (curses_key - KEY_F(1)));
    switch (curses_key) {
    case KEY_ENTER: return plain(kbd::ENTER);
    case KEY_BACKSPACE: return plain(kbd::BACKSPACE);
    default: break;
    }
    for (const Mapping& m : extended_keys)
        if (m.curses_key == curses_key) return extended(m.scan);
    return DosKey{};  // resize, mouse and keys the program has no use for
}

DosKey from_character(char32_t ch) {
    switch (ch) {
    case U'\n':
    case U'\r': return plain(kbd::ENTER);
    case 127:
    case U'\b': return plain(kbd::BACKSPACE);
    case 0: return DosKey{};  // would read as the start of an extended key
    default: break;
    }
    const int code = cp437::from_unicode(ch);
    if (code < 0) return DosKey{};
    return plain(code);
}

}  // namespace term_keys
