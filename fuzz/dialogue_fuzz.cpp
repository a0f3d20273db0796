// A hostile pager in the cradle answering the editor's whole read or
// programming dialogue with arbitrary line bytes, and a user who answers the
// dialogue's questions with a few keys and then gives up (Esc).
//
// Input: one byte for the dialogue (bit 0: program, else read) and the
// model (the rest, modulo the family's models), one byte for the number of
// the user's keys (modulo 49), those keys, then the bytes the pager sends,
// in the order the editor reads them. Checked: no
// crash, no hang (the editor never waits on a silent line without end, nor
// keeps sending), every result one the dialogue may give, and a read that
// fails leaves the image as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <vector>

#include "dialogue/read_write_dialogue.h"
#include "image/defaults.h"
#include "image/family.h"
#include "image/model.h"
#include "image/pager_image.h"
#include "link/serial_line.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/serial.h"
#include "platform/timing.h"
#include "tui/system_settings.h"

namespace {

// Waiting this often on a silent line is waiting for ever: every receive is a
// second of a real line.
constexpr std::size_t most_silent_receives = 20000;
constexpr std::size_t most_sent_bytes = 2000000;
constexpr std::size_t most_keys = 48;

struct OutOfKeys : std::runtime_error {
    OutOfKeys() : std::runtime_error("the user has no more keys") {}
};

// The pager's side: what it sends comes from the input, whatever was asked.
class HostileLine : public serial::Line {
public:
    explicit HostileLine(std::vector<std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
    bool send(std::uint8_t) override {
        if (++sent_ > most_sent_bytes) __builtin_trap();  // the editor keeps talking to nobody
        return true;
    }
    int receive(unsigned) override {
        if (bytes_.empty()) {
            if (++silent_ > most_silent_receives) __builtin_trap();  // a wait without end
            return serial::none;
        }
        const int b = bytes_.front();
        bytes_.pop_front();
        return b;
    }
    bool exhausted() const { return bytes_.empty(); }

private:
    std::deque<std::uint8_t> bytes_;
    std::size_t sent_ = 0, silent_ = 0;
};

// The user: a key when asked, typed ahead only once the pager has gone
// quiet (so that a handshake nobody answers gives way), then nothing.
class User : public kbd::KeySource {
public:
    User(std::vector<std::uint8_t> keys, const HostileLine& line)
        : keys_(keys.begin(), keys.end()), line_(line) {
        for (int i = 0; i < 3; ++i) keys_.push_back(27);  // Esc, Esc, Esc: giving up
    }
    int read_byte() override {
        if (keys_.empty()) throw OutOfKeys();
        const int k = keys_.front();
        keys_.pop_front();
        return k;
    }
    bool key_waiting() override { return line_.exhausted() && !keys_.empty(); }

private:
    std::deque<std::uint8_t> keys_;
    const HostileLine& line_;
};

// Time passes only as the editor waits.
class VirtualTime : public tim::TimeSource {
public:
    void sleep_us(std::uint64_t us) override { now_us_ += us; }
    tim::ClockTime now() override { return {13, 45, 30, 3}; }
    std::uint64_t monotonic_us() override { return now_us_; }

private:
    std::uint64_t now_us_ = 0;
};

bool same_image(const PagerImage& a, const PagerImage& b) {
    return a.rom == b.rom && a.timst == b.timst && a.pwr01 == b.pwr01 && a.stp01 == b.stp01 &&
           a.tei01 == b.tei01 && a.tei019 == b.tei019 && a.func01 == b.func01 && a.func011 == b.func011;
}

void start_program(int model) {
    con::reset();
    load_default_settings();
    reset_pager_image();
    pauid = static_cast<decltype(pauid)>(model);
    if (const FamilyModel* m = find_model(model); m != nullptr && m->encoding_family >= 0)
        pajid = static_cast<decltype(pajid)>(m->encoding_family);
    help_key_sel = 0;
    factory_defaults();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static VirtualTime time;
    tim::set_time_source(&time);
    link_set_pause_scale(0);

    if (size < 2) return 0;
    const bool program = (data[0] & 1) != 0;
    const auto models = this_family().models;
    const int model = models[static_cast<std::size_t>(data[0] >> 1) % models.size()].id;
    const std::size_t key_count = std::min<std::size_t>(data[1] % (most_keys + 1), size - 2);
    const std::uint8_t* const keys = data + 2;
    HostileLine line(std::vector<std::uint8_t>(keys + key_count, data + size));
    User user(std::vector<std::uint8_t>(keys, keys + key_count), line);

    start_program(model);
    kbd::set_key_source(&user);
    link_use_line(&line);
    PagerImage before = pager_image;
    try {
        const int rc = pager_rdwrt(program ? 1 : 0);
        if (program) {
            if (rc < 0) __builtin_trap();  // the notice's key, or 0 when no pager took every step
        } else {
            if (rc != 1 && rc != -1 && rc != -2 && rc != -3 && rc != -4) __builtin_trap();
            // A failed read changes nothing (but the baud-rate bit, set from the model).
            before.rom[53] = (before.rom[53] & 0x7F) | (rom[53] & 0x80);
            if (rc < 0 && !same_image(pager_image, before)) __builtin_trap();
        }
    } catch (const OutOfKeys&) {
        // The user walked away at a question: nothing to judge.
    }
    for (const int entry : rom)
        if (entry < 0 || entry > 255) __builtin_trap();  // entries stay bytes
    link_use_line(nullptr);
    kbd::set_key_source(nullptr);
    return 0;
}
