// The keyboard, with DOS semantics: a plain key is its character code, an
// extended key arrives as 0 followed by its scan code.
#pragma once

#include <stdexcept>

namespace kbd {

// Scan codes of the extended keys the program knows.
inline constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
                     F10 = 68;
inline constexpr int HOME = 71, UP = 72, PGUP = 73, LEFT = 75, RIGHT = 77, END = 79, DOWN = 80, PGDN = 81,
                     INS = 82, DEL = 83;
inline constexpr int ENTER = 13, ESC = 27, BACKSPACE = 8;

// Where keys come from: the terminal, or a script in tests.
class KeySource {
public:
    virtual ~KeySource() = default;
    virtual int read_byte() = 0;     // blocks; one DOS key byte
    virtual bool key_waiting() = 0;  // never blocks
};

// Installs the key source (not owned). Without one, getch() throws NoKeySource.
void set_key_source(KeySource* source);
KeySource* key_source();

int getch();   // one key byte, no echo; paints the screen first
int getche();  // the same, echoed to the console
bool kbhit();  // is a key byte waiting? paints the screen first; never blocks

struct NoKeySource : std::runtime_error {
    NoKeySource() : std::runtime_error("no keyboard") {}
};

}  // namespace kbd
