/*
 * Queues scripted keys as single bytes and hands them out first in, first out, one for each read.
 */
#include "scripted_keys.h"

namespace kbd {

ScriptedKeys& ScriptedKeys::type(std::string_view text) {
    for (const char c : text) bytes_.push_back(static_cast<unsigned char>(c));
    return *this;
}

ScriptedKeys& ScriptedKeys::key(int code) {
    bytes_.push_back(code & 0xFF);
    return *this;
}

ScriptedKeys& ScriptedKeys::ext(int scan) {
    // The pair takes two read_byte calls, the zero first.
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
