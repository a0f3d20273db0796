/*
 * Keeps one Display pointer and passes present() on to it, if set.
 */
#include "platform/display.h"

namespace display {
namespace {
Display* current = nullptr;
}

void set_display(Display* d) { current = d; }

void present() {
    if (current != nullptr) current->present();
}

}  // namespace display
