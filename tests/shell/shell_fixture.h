// Runs the program entry headless: scripted keys, fake clock, and an overlay
// that records what it was asked to start instead of starting it.
#pragma once

#include <string>
#include <vector>

#include "../tui/screen_fixture.h"
#include "image/model.h"
#include "platform/overlay.h"
#include "shell/program.h"

class ProgramTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        overlays().clear();
        overlay::set_handler(record_overlay);
        help_key_sel = 0;
        pauid = 0;
        pajid = 0;
        system_2400 = 0;
    }
    void TearDown() override {
        overlay::set_handler(nullptr);
        ScreenTest::TearDown();
    }

    struct Overlay {
        std::string program;
        std::vector<std::string> args;
    };
    static std::vector<Overlay>& overlays() {
        static std::vector<Overlay> list;
        return list;
    }
    static int record_overlay(const std::string& program, const std::vector<std::string>& args) {
        overlays().push_back({program, args});
        return -1;  // as if the menu program were missing
    }

    int run(std::vector<std::string> args) { return run_editor(program_family(), args); }
};
