// A hostile program talking to pagersim's protocol engine: arbitrary bytes
// on the line, with pauses (the line going quiet) between some of them.
//
// Input: one byte for the pager (bit 0: alpha family, bit 1: locked with the
// password "AB12", the rest: the model byte it reports, one of 97, 100,
// 103, 98 and 101, of its family or not), then the line: each
// 0xFF byte followed by 0x00 is a pause, any other byte goes to the pager.
// Checked: no crash, answers of a bounded length, the password four bytes
// or none, the logs bounded.
#include "pager_engine.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// More than any answer of the protocol (the "H" answer is twelve records).
constexpr std::size_t longest_answer = 2048;
constexpr std::size_t log_bound = 500;
constexpr std::uint8_t pause_mark = 0xFF;

void check(const sim::PagerEngine& engine, const std::string& answer) {
    if (answer.size() > longest_answer) __builtin_trap();
    if (!engine.memory.password.empty() && engine.memory.password.size() != 4) __builtin_trap();
    if (engine.received.size() > log_bound || engine.faults.size() > log_bound) __builtin_trap();
    if (engine.memory.wrong_attempts < 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static constexpr int model_bytes[] = {97, 100, 103, 98, 101};
    const bool alpha = (data[0] & 1) != 0;
    const int model = model_bytes[(data[0] >> 2) % 5];
    sim::PagerEngine engine(alpha ? sim::Family::alpha : sim::Family::wide, model, 0xA5);
    if ((data[0] & 2) != 0) engine.memory.password = "AB12";
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == pause_mark && i + 1 < size && data[i + 1] == 0) {
            engine.on_silence();
            check(engine, "");
            ++i;
            continue;
        }
        check(engine, engine.on_byte(data[i]));
        engine.take_completed();
        engine.take_changed();
    }
    return 0;
}
