// Random keys into text and toggle fields: whatever arrives, the engine stays
// inside its buffers and label tables and the screen inside its cells.
#include "forms/field_engine.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/timing.h"
#include "support/fake_time.h"
#include "support/scripted_keys.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

int toggle_code = 0;
int read_toggle() { return toggle_code; }
int store_toggle(int code) {
    toggle_code = code;
    return code >= 0 ? 1 : -1;
}

std::array<char, 80> text{};
// Refuses every other value, so that refused entries are exercised too.
int store_even_length() { return (std::strlen(text.data()) % 2) == 0 ? 1 : -1; }

constexpr const char* labels[] = {"One  ", "Two  ", "Three", "Four "};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static tim::FakeTime fake_time;
    tim::set_time_source(&fake_time);
    con::reset();

    // The first two bytes choose the fields; the rest are the keys.
    const int width = 1 + data[0] % 79;
    const int kind = 1 + data[1] % 4;
    const int masked = (data[0] & 0x80) != 0 ? 1 : 0;
    kbd::ScriptedKeys keys;
    for (std::size_t i = 2; i < size; ++i) keys.key(data[i]);
    kbd::set_key_source(&keys);

    int changed = 0;
    int field = 0;
    text.fill('\0');
    try {
        for (;;) {
            int key = field == 0 ? go_field_str(81 - width, 3, width, &changed, text.data(),
                                                store_even_length, kind, masked)
                                 : godo_toggle(10, 5, labels, &changed, 4, read_toggle, 0, store_toggle, 0);
            field = inc_field1(field, &key, 1);
            toggle_code = data[1] % 7 - 1;  // now and then outside the table
        }
    } catch (const kbd::ScriptedKeys::ScriptExhausted&) {}
    kbd::set_key_source(nullptr);
    if (text[79] != '\0' || field < 0 || field > 1) __builtin_trap();
    return 0;
}
