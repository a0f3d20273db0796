#include "platform/keyboard.h"

#include "platform/console.h"
#include "platform/display.h"

namespace kbd {
namespace {
KeySource* installed = nullptr;
}

void set_key_source(KeySource* source) { installed = source; }
KeySource* key_source() { return installed; }

int getch() {
    if (installed == nullptr) throw NoKeySource{};
    display::present();
    return installed->read_byte();
}

int getche() {
    const int c = getch();
    if (c != 0) con::putch(c);
    return c;
}

// A look at the keyboard is also a moment the user sees the screen: loops
// that poll for a key while they work show their progress.
bool kbhit() {
    if (installed == nullptr) return false;
    display::present();
    return installed->key_waiting();
}

ScriptedKeys& ScriptedKeys::type(std::string_view text) {
    for (const char c : text) bytes_.push_back(static_cast<unsigned char>(c));
    return *this;
}

ScriptedKeys& ScriptedKeys::key(int code) {
    bytes_.push_back(code & 0xFF);
    return *this;
}

ScriptedKeys& ScriptedKeys::ext(int scan) {
    bytes_.push_back(0);
    bytes_.push_back(scan & 0xFF);
    return *this;
}

int ScriptedKeys::read_byte() {
    if (bytes_.empty()) throw ScriptExhausted{};
    const int b = bytes_.front();
    bytes_.pop_front();
    return b;
}

}  // namespace kbd
