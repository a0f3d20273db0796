// The keyboard, with DOS semantics: a plain key is its character code, an
// extended key arrives as 0 followed by its scan code.
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>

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

// A keyboard that replays a script. When the script runs out it throws
// ScriptExhausted, so that a test whose program waits for more keys ends
// instead of hanging.
class ScriptedKeys : public KeySource {
public:
    struct ScriptExhausted : std::runtime_error {
        ScriptExhausted() : std::runtime_error("scripted keyboard ran out of keys") {}
    };

    ScriptedKeys& type(std::string_view text);  // plain characters
    ScriptedKeys& key(int code);                // one plain key (Enter, Esc, ...)
    ScriptedKeys& ext(int scan);                // one extended key: 0, scan
    int read_byte() override;
    bool key_waiting() override { return !bytes_.empty(); }
    std::size_t pending() const { return bytes_.size(); }
    void clear() { bytes_.clear(); }

private:
    std::deque<int> bytes_;
};

}  // namespace kbd
