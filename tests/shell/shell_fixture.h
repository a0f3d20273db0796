// Runs the program entry headless: scripted keys, fake clock, and an overlay
// that records what it was asked to start instead of starting it.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "../support/scratch_dir.h"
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
        // The settings file is looked up in the current directory: an empty
        // one of the test's own.
        ASSERT_TRUE(scratch.ok());
        cwd.emplace(scratch.path());
        keys.key(kbd::ENTER);  // answers the missing settings file's notice
    }
    void TearDown() override {
        overlay::set_handler(nullptr);
        cwd.reset();
        ScreenTest::TearDown();
    }

    // A settings file: version, password codes (last character first),
    // twenty colours, and a 2400-baud flag of 0 (which reading turns into 1).
    void write_settings_file() {
        keys.clear();  // no notice then
        std::ofstream("zendomar.sys") << "4.71\n82 79 83 73 86 82 69 80 85 83\n"
                                         "7 1 7 0 7 0 0 7 8 0 7 8 0 7 7 0 7 0 7 0\n0\n";
    }
    test_support::ScratchDir scratch{"program_test"};
    std::optional<test_support::WorkingDirectory> cwd;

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
    // The keys that leave the edit session at once: Esc, and Y to confirm.
    void then_leave_editor() { keys.key(kbd::ESC).type("y"); }
    // Before a second run in one test: the notice asks for its key again.
    void then_notice() { keys.key(kbd::ENTER); }
};
