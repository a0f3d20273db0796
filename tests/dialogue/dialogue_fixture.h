// A headless dialogue: in-memory console, keys that arrive only when the
// program waits for them (unless typed ahead), a fake clock, the fake link,
// and the screen kept at every key read.
#pragma once

#include "fake_link.h"

#include "dialogue/read_write_dialogue.h"
#include "image/defaults.h"
#include "image/model.h"
#include "image/pager_image.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/timing.h"
#include "support/fake_time.h"
#include "support/scripted_keys.h"
#include "tui/system_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

// Keys of a script. A key is "waiting" (kbhit) only when typed ahead, so that
// the batch's key polling sees exactly what a user would have typed meanwhile.
class PacedKeys : public kbd::KeySource {
public:
    PacedKeys& type(std::string_view text) {
        for (char c : text) push(static_cast<unsigned char>(c), false);
        return *this;
    }
    PacedKeys& key(int code) { return push(code, false); }
    PacedKeys& ext(int scan) { return push(0, false).push(scan, false); }
    PacedKeys& ahead(int code) { return push(code, true); }  // typed before it is asked for
    // A key typed at this moment, ahead of the rest of the script.
    void typed_now(int code) { bytes_.push_front({code & 0xFF, true}); }

    int read_byte() override {
        screens.push_back(snapshot());
        if (bytes_.empty()) throw kbd::ScriptedKeys::ScriptExhausted();
        const int b = bytes_.front().code;
        bytes_.pop_front();
        return b;
    }
    bool key_waiting() override { return !bytes_.empty() && bytes_.front().ahead; }
    std::size_t pending() const { return bytes_.size(); }

    using Screen = std::array<con::Cell, con::screen_width * con::screen_height>;
    std::vector<Screen> screens;  // the screen at every key read

private:
    struct Byte {
        int code;
        bool ahead;
    };
    PacedKeys& push(int code, bool ahead) {
        bytes_.push_back({code & 0xFF, ahead});
        return *this;
    }
    static Screen snapshot() {
        Screen s{};
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = con::cells()[i];
        return s;
    }
    std::deque<Byte> bytes_;
};

class DialogueTest : public ::testing::Test {
protected:
    static constexpr int ENTER = kbd::ENTER, ESC = kbd::ESC;

    void SetUp() override {
        con::reset();
        kbd::set_key_source(&keys);
        tim::set_time_source(&clock);
        load_default_settings();
        fake_link::reset();
        reset_pager_image();
        pauid = model_id;
        pajid = 100;
        help_key_sel = 0;
        factory_defaults();
        clock.time_of_day = {14, 35, 0, 2};  // a Tuesday afternoon
    }
    void TearDown() override {
        kbd::set_key_source(nullptr);
        tim::set_time_source(nullptr);
    }

    // Bit 7 of entry 53 after a good read of a pager, for model id `model`,
    // starting from `bit_before` (0 or 0x80).
    int baud_bit_after_read(int model, int bit_before) {
        pauid = model;
        rom[53] = (rom[53] & 0x7F) | bit_before;
        keys.key(ENTER).key(' ');
        pager_rdwrt(0);
        return rom[53] & 0x80;
    }

    // Text inside the progress window at its own (x, y).
    static std::string window_text(int x, int y, int len) { return screen_text(8 + x, 5 + y, len); }
    static std::string screen_text(int col, int row, int len) {
        std::string s;
        for (int c = col; c < col + len; ++c) s += static_cast<char>(con::cell(c, row).ch);
        return s;
    }
    // Whether `text` stood anywhere on the screen at some key read.
    bool was_shown(const std::string& text) const {
        for (const auto& screen : keys.screens)
            for (int row = 0; row < con::screen_height; ++row) {
                std::string line;
                for (int col = 0; col < con::screen_width; ++col)
                    line +=
                        static_cast<char>(screen[static_cast<std::size_t>(row * con::screen_width + col)].ch);
                if (line.find(text) != std::string::npos) return true;
            }
        return false;
    }

    // The setup answers of a batch: number of pagers, step key (when asked),
    // two empty group passwords, the mark keys, "Y".
    void batch_setup(const std::string& pagers, const std::string& step, const std::string& marks,
                     const std::string& group = "") {
        keys.key(ENTER);  // the notice before the pager is contacted
        keys.type(pagers);
        if (pagers.size() < 4) keys.key(ENTER);
        keys.type(step);
        for (int i = 0; i < 2; ++i) {
            keys.type(group);
            if (group.size() < 4) keys.key(ENTER);
        }
        keys.type(marks);
        keys.type("Y");
    }

    int model_id = 100;
    PacedKeys keys;
    tim::FakeTime clock;
};
