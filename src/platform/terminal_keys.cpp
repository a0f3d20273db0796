#include "platform/terminal_keys.h"

#include "platform/cp437.h"
#include "platform/keyboard.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace term_keys {
namespace {

DosKey plain(int code) { return DosKey{{code, 0}, 1}; }
DosKey extended(int scan) { return DosKey{{0, scan}, 2}; }

// A key the program has no use for still reaches it as a key, so that it is
// refused with the bell like any other (and counts where any key will do).
DosKey without_meaning() { return extended(term_keys::no_meaning_scan); }

// The PC keyboard's codes for keys the forms do not act on.
constexpr int back_tab = 15, f11 = 133, f12 = 134, ctrl_at = 3;

struct Mapping {
    int curses_key;
    int scan;
};

// Keypad keys (KEY_A1 ...) are the numeric pad's corners with Num Lock off.
constexpr Mapping extended_keys[] = {
    {KEY_HOME, kbd::HOME}, {KEY_A1, kbd::HOME},   {KEY_UP, kbd::UP},       {KEY_PPAGE, kbd::PGUP},
    {KEY_A3, kbd::PGUP},   {KEY_LEFT, kbd::LEFT}, {KEY_RIGHT, kbd::RIGHT}, {KEY_END, kbd::END},
    {KEY_C1, kbd::END},    {KEY_DOWN, kbd::DOWN}, {KEY_NPAGE, kbd::PGDN},  {KEY_C3, kbd::PGDN},
    {KEY_IC, kbd::INS},    {KEY_DC, kbd::DEL},    {KEY_BTAB, back_tab},    {KEY_F(11), f11},
    {KEY_F(12), f12},
};

}  // namespace

DosKey from_function_key(int curses_key) {
    if (curses_key >= KEY_F(1) && curses_key <= KEY_F(10)) return extended(kbd::F1 + (curses_key - KEY_F(1)));
    switch (curses_key) {
    case KEY_ENTER: return plain(kbd::ENTER);
    case KEY_BACKSPACE: return plain(kbd::BACKSPACE);
    case KEY_RESIZE:
    case KEY_MOUSE: return DosKey{};  // no key was pressed
    default: break;
    }
    for (const Mapping& m : extended_keys)
        if (m.curses_key == curses_key) return extended(m.scan);
    return without_meaning();
}

DosKey from_character(char32_t ch) {
    switch (ch) {
    case U'\n':
    case U'\r': return plain(kbd::ENTER);
    case 127:
    case U'\b': return plain(kbd::BACKSPACE);
    case 0: return extended(ctrl_at);  // a plain 0 would read as the start of an extended key
    default: break;
    }
    const int code = cp437::from_unicode(ch);
    if (code < 0) return without_meaning();  // no character of the code page
    return plain(code);
}

}  // namespace term_keys
