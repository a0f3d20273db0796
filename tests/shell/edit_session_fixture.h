// Runs the edit session headless: scripted keys, a fake clock, the pager
// image at its factory defaults, and stand-ins for the three dialogues that
// record their calls and draw over the whole screen as the real ones do.
#pragma once

#include <string>
#include <vector>

#include "../tui/screen_fixture.h"
#include "forms/screen_layout.h"
#include "image/defaults.h"
#include "image/family.h"
#include "image/model.h"
#include "image/pager_image.h"
#include "shell/edit_session.h"
#include "shell/session_dialogues.h"

class EditSessionTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        record_screens();
        help_key_sel = 0;
        pauid = this_family().models.front().id;
        pajid = 97;
        reset_pager_image();
        factory_defaults();
        calls() = {};
        results() = {};
        set_session_dialogues(&fakes);
    }
    void TearDown() override {
        set_session_dialogues(nullptr);
        ScreenTest::TearDown();
    }

    struct Calls {
        int load_defaults = 0;
        std::vector<int> pager;  // the argument of each pager dialogue
        std::vector<int> file;
    };
    struct Results {
        int load_defaults = 1;  // loaded (48: the menu left with 0, -1: a file not read)
        int pager = 1;
        int file = 1;
    };
    static Calls& calls() {
        static Calls c;
        return c;
    }
    static Results& results() {
        static Results r;
        return r;
    }
    static void scribble() {
        con::window(1, 1, 80, 25);
        con::textattr(0x4F);
        for (int row = 1; row <= 25; ++row) {
            con::gotoxy(1, row);
            for (int col = 1; col < 80; ++col) con::putch('#');
        }
    }
    static int fake_load_defaults() {
        ++calls().load_defaults;
        scribble();
        return results().load_defaults;
    }
    static int fake_pager(int rdwrt) {
        calls().pager.push_back(rdwrt);
        scribble();
        return results().pager;
    }
    static int fake_file(int rdwrt) {
        calls().file.push_back(rdwrt);
        scribble();
        return results().file;
    }
    static constexpr SessionDialogues fakes{fake_load_defaults, fake_pager, fake_file};

    // Did the screen at key read `read` show `text` anywhere?
    bool shown_at(std::size_t read, const std::string& text) const {
        for (int row = 1; row <= con::screen_height; ++row)
            if (seen_text(read, 1, row, con::screen_width).find(text) != std::string::npos) return true;
        return false;
    }
    bool ever_shown(const std::string& text) const {
        for (std::size_t read = 0; read < recorder.seen.size(); ++read)
            if (shown_at(read, text)) return true;
        return false;
    }
    // The page tags in the order they were seen at key reads, repeats dropped.
    std::vector<std::string> tags_seen() const {
        std::vector<std::string> tags;
        for (std::size_t read = 0; read < recorder.seen.size(); ++read) {
            std::string tag = seen_text(read, 3, 2, 3);
            if (tag[0] != 'E' && tag[0] != 'C') continue;
            if (tags.empty() || tags.back() != tag) tags.push_back(tag);
        }
        return tags;
    }
    // The frame is whole again, in the form colours.
    static bool frame_drawn() {
        const auto form_attr = static_cast<std::uint8_t>((colors[form_bg] << 4) | colors[form_fg]);
        return con::cell(1, 1).ch == 201 && con::cell(1, 1).attr == form_attr &&
               con::cell(80, 24).ch == 188 && text_is_at(33, 15, "MESSAGE AREA") &&
               con::cell(2, 25).ch == ' ';
    }
    void next_pages(int n) {
        for (int i = 0; i < n; ++i) keys.ext(kbd::PGUP);
    }
    void quit() { keys.key(kbd::ESC).type("y"); }
};
