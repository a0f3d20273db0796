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

}  // namespace kbd
