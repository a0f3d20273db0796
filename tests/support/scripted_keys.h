// A keyboard that replays a script, in place of the terminal's keys.
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>

#include "platform/keyboard.h"

namespace kbd {

// When the script runs out it throws ScriptExhausted, so that a test whose
// program waits for more keys ends instead of hanging.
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
