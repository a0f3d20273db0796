// A serial line for tests, in place of the cradle's port: what is sent is
// recorded; what is received comes from a script, or from a responder that
// answers each sent byte (as a pager would). An empty script reads as a
// time-out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial.h"

namespace serial {

class ScriptedLine : public Line {
public:
    ScriptedLine& reply(std::string_view bytes);
    ScriptedLine& reply_byte(int byte);
    bool send(std::uint8_t byte) override;
    int receive(unsigned timeout_ms) override;

    // Called after every sent byte; may queue replies with reply()/reply_byte().
    std::function<void(std::uint8_t, ScriptedLine&)> responder;

    std::vector<std::uint8_t> sent;
    std::deque<int> pending;
    std::size_t timeouts = 0;  // receives that found nothing
    // A program that keeps waiting on a silent scripted line (the endless
    // STX of the entry handshake) ends with LineExhausted instead of hanging.
    std::size_t timeout_limit = 100000;
    struct LineExhausted : std::runtime_error {
        LineExhausted() : std::runtime_error("scripted line kept silent too long") {}
    };
    std::string sent_text() const { return std::string(sent.begin(), sent.end()); }
};

}  // namespace serial
