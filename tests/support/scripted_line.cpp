/*
 * Records sent bytes and answers receives from a queue that the script or the responder fills.
 */
#include "scripted_line.h"

namespace serial {

ScriptedLine& ScriptedLine::reply(std::string_view bytes) {
    for (const char c : bytes) pending.push_back(static_cast<unsigned char>(c));
    return *this;
}

ScriptedLine& ScriptedLine::reply_byte(int byte) {
    pending.push_back(byte & 0xFF);
    return *this;
}

bool ScriptedLine::send(std::uint8_t byte) {
    sent.push_back(byte);
    // Runs before send returns, so a reply it queues is there for the next receive.
    if (responder) responder(byte, *this);
    return true;
}

int ScriptedLine::receive(unsigned /*timeout_ms*/) {
    if (pending.empty()) {
        // With a limit of 2 the third empty receive throws; replies in between do not reset the
        // count.
        if (++timeouts > timeout_limit) throw LineExhausted();
        return none;
    }
    const int byte = pending.front();
    pending.pop_front();
    return byte;
}

}  // namespace serial
