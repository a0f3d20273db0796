// A headless console with a scripted keyboard and a fake clock, for tests
// that drive pop-ups and fields and read the screen cells back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/timing.h"
#include "support/failing_saves.h"
#include "support/fake_time.h"
#include "support/scripted_keys.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        con::reset();
        kbd::set_key_source(&keys);
        tim::set_time_source(&clock);
        load_default_settings();
        fail_next_saves(0);
    }
    void TearDown() override {
        kbd::set_key_source(nullptr);
        tim::set_time_source(nullptr);
        fail_next_saves(0);
    }

    // Screen text of `len` cells from (col, row), screen coordinates.
    static std::string text_at(int col, int row, int len) {
        std::string s;
        for (int c = col; c < col + len; ++c) s += static_cast<char>(con::cell(c, row).ch);
        return s;
    }
    static bool text_is_at(int col, int row, const std::string& text) {
        return text_at(col, row, static_cast<int>(text.size())) == text;
    }

    using Screen = std::array<con::Cell, con::screen_width * con::screen_height>;
    static Screen snapshot() {
        Screen s{};
        const con::Cell* c = con::cells();
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = c[i];
        return s;
    }

    // A busy screen with a small window, odd colours and a cursor inside.
    static void paint_background() {
        con::textattr(0x1E);
        for (int row = 1; row <= con::screen_height; ++row) {
            con::gotoxy(1, row);
            for (int col = 1; col < con::screen_width; ++col) con::putch('a' + (row + col) % 26);
        }
        con::window(5, 4, 70, 20);
        con::textattr(0x2B);
        con::gotoxy(7, 9);
    }

    static con::TextInfo settings() {
        con::TextInfo t{};
        con::gettextinfo(&t);
        return t;
    }
    static void expect_same_settings(const con::TextInfo& a, const con::TextInfo& b) {
        EXPECT_EQ(a.winleft, b.winleft);
        EXPECT_EQ(a.wintop, b.wintop);
        EXPECT_EQ(a.winright, b.winright);
        EXPECT_EQ(a.winbottom, b.winbottom);
        EXPECT_EQ(a.attribute, b.attribute);
        EXPECT_EQ(a.curx, b.curx);
        EXPECT_EQ(a.cury, b.cury);
    }

    // Keeps a copy of the screen as it was at every key read, so a test can
    // look at what a pop-up or a field showed while it waited.
    struct RecordingKeys : kbd::KeySource {
        kbd::ScriptedKeys* inner = nullptr;
        std::vector<Screen> seen;
        int read_byte() override {
            seen.push_back(snapshot());
            return inner->read_byte();
        }
        bool key_waiting() override { return inner->key_waiting(); }
    };
    void record_screens() {
        recorder.inner = &keys;
        kbd::set_key_source(&recorder);
    }
    // Text of the screen at key read number `read` (0-based).
    std::string seen_text(std::size_t read, int col, int row, int len) const {
        std::string s;
        const Screen& sc = recorder.seen.at(read);
        for (int c = col; c < col + len; ++c)
            s += static_cast<char>(sc[static_cast<std::size_t>((row - 1) * con::screen_width + c - 1)].ch);
        return s;
    }
    con::Cell seen_cell(std::size_t read, int col, int row) const {
        return recorder.seen.at(read)[static_cast<std::size_t>((row - 1) * con::screen_width + col - 1)];
    }

    kbd::ScriptedKeys keys;
    tim::FakeTime clock;
    RecordingKeys recorder;
};
