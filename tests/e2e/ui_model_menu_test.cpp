// The model menu and the way back to the family menu program, in a real
// terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "e2e_support.h"
#include "tmux_terminal.h"

namespace {

using namespace std::chrono_literals;

// Without a settings file the program first says so and waits for a key.
void pass_settings_notice(e2e::TmuxTerminal& t) {
    // Either screen may come first, so both end the wait. A failed ASSERT leaves only this helper,
    // and the calling test goes on.
    ASSERT_TRUE(t.wait_until([](const e2e::Screen& s) {
        return s.contains("MODEL SELECTION MENU") || s.contains("Press Return to Continue:");
    })) << t.dump();
    // Enter is pressed only at the notice; in the menu itself it would count as input.
    if (!t.screen().contains("MODEL SELECTION MENU")) t.press(e2e::Key::Enter);
    ASSERT_TRUE(t.wait_for_text("MODEL SELECTION MENU")) << t.dump();
}

// Each test works in a scratch directory of its own, so the menu program is
// in place before the editor starts.
using ScratchDir = e2e::ScratchDir;
using e2e::read_file;

// A stand-in menu program that writes the arguments it received into a file.
void install_menu_program(const std::string& dir, const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    // The file name is relative, so the result lands in the directory the script is started in.
    // Tests therefore use the same directory as the editor's working directory.
    std::ofstream(path) << "#!/bin/sh\necho \"$1 $2\" > received.txt\n";
    // The stream above is already closed here. The execute permission lets the script be started
    // as a program.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Leaves whatever the editor shows (confirming Esc) until the menu program
// has run.
bool leave_until_received(e2e::TmuxTerminal& t, const std::string& dir) {
    const std::filesystem::path received = std::filesystem::path(dir) / "received.txt";
    // Each round waits up to half a second for the file and then answers one prompt, so the loop
    // gives up after 20 answers.
    for (int round = 0; round < 20; ++round) {
        // The script's shell creates the file before echo fills it, so a second wait looks for
        // content.
        if (t.wait_until([&](const e2e::Screen&) { return std::filesystem::exists(received); }, 500ms))
            return t.wait_until([&](const e2e::Screen&) { return !read_file(received).empty(); });
        // A known prompt gets the answer it asks for; on any other screen Esc goes one step back.
        const e2e::Screen s = t.screen();
        if (s.contains("Please enter Y to Quit"))
            t.type("Y");
        else if (s.contains("Press Return to Continue:"))
            t.press(e2e::Key::Enter);
        else
            t.press(e2e::Key::Esc);
    }
    return false;
}

TEST(UiModelMenu, WideeditMenuRefuses2400WithoutSettingsAndEndsWith255OnZero) {
    e2e::Launch launch;
    // No arguments and no working directory: the program starts in a fresh, empty directory and so
    // without a settings file.
    launch.argv = {WIDEEDIT_PATH};
    e2e::TmuxTerminal t(launch);
    pass_settings_notice(t);
    EXPECT_TRUE(t.wait_for_text_at(27, 2, "   ZUV PAGER CODE PROGRAMMER")) << t.dump();
    EXPECT_TRUE(t.wait_for_text_at(28, 8, "0 - Exit to Dos")) << t.dump();
    EXPECT_TRUE(t.wait_for_text_at(28, 9, "1 - Vantoria 512  Baud KM9-51P")) << t.dump();
    EXPECT_TRUE(t.wait_for_text_at(28, 10, "2 - Vantoria 1200 Baud KM9-51R")) << t.dump();
    EXPECT_TRUE(t.wait_for_text_at(28, 11, "3 - Vantoria 2400 Baud KM9-51T")) << t.dump();
    EXPECT_TRUE(t.wait_for_text_at(28, 12, "Enter Selection: ")) << t.dump();
    // Read without waiting, as the checks above have already waited for the menu to be drawn.
    EXPECT_EQ(t.cell(2, 1).ch, U'\u2554');

    t.type("3");
    // The refusal leaves the program running: the 0 typed next still gets a reply.
    EXPECT_TRUE(t.wait_for_text_at(28, 15, "2400 BAUD SYSTEM IS NOT SELECTED!")) << t.dump();
    t.type("0");
    EXPECT_TRUE(t.wait_for_text("Abnormal Model Error has Occured!")) << t.dump();
    t.press(e2e::Key::Enter);
    ASSERT_TRUE(t.wait_for_exit()) << t.dump();
    EXPECT_EQ(t.exit_status(), 255);
}

TEST(UiModelMenu, WideeditReturnsToItsMenuProgramWithTheModelId) {
    // Declared before the terminal and so destroyed after it: the tmux server is stopped while the
    // directory object still exists.
    ScratchDir dir{"ui_menu"};
    ASSERT_FALSE(dir.path().empty());
    install_menu_program(dir.path(), "KESTRAN.EXE");
    e2e::Launch launch;
    launch.argv = {WIDEEDIT_PATH, "0", "100"};
    launch.working_dir = dir.path();
    e2e::TmuxTerminal t(launch);
    ASSERT_TRUE(leave_until_received(t, dir.path())) << t.dump();
    // The script writes its first two arguments: the menu program's own name, then the 100 passed
    // to the editor above.
    EXPECT_EQ(read_file(std::filesystem::path(dir.path()) / "received.txt"), "KESTRAN.EXE 100\n");
}

TEST(UiModelMenu, AlphaeditLeavingTheMenuStillReturnsToItsMenuProgram) {
    ScratchDir dir{"ui_menu"};
    ASSERT_FALSE(dir.path().empty());
    install_menu_program(dir.path(), "MORVISK.EXE");
    e2e::Launch launch;
    launch.argv = {ALPHAEDIT_PATH};
    launch.working_dir = dir.path();
    e2e::TmuxTerminal t(launch);
    pass_settings_notice(t);
    // Leaves the menu without choosing a model, which is why the script is expected to receive 0
    // below.
    t.type("0");
    ASSERT_TRUE(t.wait_for_text("Abnormal Model Error has Occured!")) << t.dump();
    t.press(e2e::Key::Enter);
    ASSERT_TRUE(leave_until_received(t, dir.path())) << t.dump();
    EXPECT_EQ(read_file(std::filesystem::path(dir.path()) / "received.txt"), "MORVISK.EXE 0\n");
}

TEST(UiModelMenu, CommandLineProblemsAreReportedWithoutTakingTheTerminal) {
    struct Case {
        // Without the program's path, which the loop puts in front.
        std::vector<std::string> args;
        int status;
        // A part of the output that must appear, on stdout or stderr alike, as the run collects
        // both together.
        const char* says;
    };
    const Case cases[] = {
        {{}, 1, "terminal"},
        {{"--help"}, 0, "Usage: alphaedit"},
        {{"--version"}, 0, "alphaedit 4.70"},
        {{"--bogus", "0"}, 1, "unknown option --bogus"},
        {{"--port"}, 1, "--port needs a value"},
        {{"--trace", "/nonexistent-dir/trace.log"}, 1, "cannot write the trace file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{ALPHAEDIT_PATH};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // stdin is /dev/null and the output a pipe, so the first case, without arguments, has to
        // end with an error about the terminal.
        const e2e::RunResult r = e2e::run_without_terminal(argv);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace
