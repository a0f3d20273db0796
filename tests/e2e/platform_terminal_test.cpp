// The terminal backend on a real terminal, through the probe program.
#include "tmux_terminal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using e2e::Key;

// The probe is the terminal's own program here, with no shell between, so exit_status() and
// send_signal() concern the probe itself. Tests change env, columns or rows in the returned copy
// before they build a terminal from it.
e2e::Launch probe_launch() {
    e2e::Launch launch;
    launch.argv = {PLATFORM_PROBE_PATH};
    return launch;
}

// The probe under a shell that reports its exit status and whether the
// terminal settings afterwards are exactly those from before.
e2e::Launch probe_in_shell() {
    e2e::Launch launch;
    // The INT trap keeps the shell alive when Ctrl-C signals the whole foreground group; a caught
    // trap, unlike an ignored signal, goes back to the default in the child, so the probe is still
    // interrupted. `s=$?` must come straight after the probe, since the next command overwrites
    // $?. `stty -g` prints all settings as one string, which makes the comparison exact. The final
    // sleep keeps the terminal open while the result line is read.
    const std::string script =
        std::string("trap true INT; before=$(stty -g); '") + PLATFORM_PROBE_PATH +
        "'; s=$?; if [ \"$(stty -g)\" = \"$before\" ]; then t=same; else t=changed; fi; "
        "echo \"status=$s tty=$t\"; sleep 60";
    launch.argv = {"/bin/sh", "-c", script};
    return launch;
}

// The probe writes its pid at 2,10 of a window that begins at row 4, hence screen row 4 + 10 - 1 =
// 13. The result is 0 when no pid is shown. Callers must rule that out before they use it, because
// kill() with pid 0 signals the caller's own process group.
int probe_pid(e2e::TmuxTerminal& t) {
    const std::string line = t.line(13);
    const std::size_t at = line.find("pid ");
    return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 4);
}

TEST(PlatformTerminal, DrawsCodePage437PiecesInTheirCellsAndColours) {
    e2e::TmuxTerminal t(probe_launch());
    ASSERT_TRUE(t.wait_for_text("PLATFORM PROBE")) << t.dump();
    const e2e::Screen s = t.screen();
    // Colours are in terminal order, where red is 1 and blue 4, while the probe's attributes have
    // blue as 1 and red as 4. Attribute 0x1E is foreground 14 (bright, red and green) on
    // background 1 (blue): red and green give 3, bright adds 8, so 11 on 4. Likewise 0x0C becomes
    // 9 and the background of 0x47 becomes 1. The top bit of 0x8E is blink, not a bright
    // background.
    struct Expected {
        int col, row;
        char32_t ch;
        int fg, bg;
        bool blink;
    };
    // Terminal colours: yellow bright 11 on blue 4 is the frame.
    const Expected cells[] = {
        {1, 1, U'\u2554', 11, 4, false},   {80, 1, U'\u2557', 11, 4, false}, {1, 25, U'\u255A', 11, 4, false},
        {80, 25, U'\u255D', 11, 4, false},  // corner without scrolling
        {40, 1, U'\u2550', 11, 4, false},  {1, 12, U'\u2551', 11, 4, false}, {1, 3, U'\u2560', 11, 4, false},
        {80, 3, U'\u2563', 11, 4, false},  {3, 5, U'\u2591', 15, 2, false},  // light shade, white on green
        {7, 5, U'\u2588', 9, 0, false},                                      // full block, light red
        {9, 5, U'\u2219', 0, 7, false},                                      // small dot, black on light grey
        {11, 5, U'B', 11, 0, true},                                          // blinking yellow
        {13, 5, U' ', 7, 1, false},                                          // cell 0 is a blank (on red)
    };
    for (const Expected& e : cells) {
        // The four checks below are the same lines for each cell, so only this trace tells which
        // cell failed.
        SCOPED_TRACE("cell " + std::to_string(e.col) + "," + std::to_string(e.row));
        const e2e::Cell& c = s.at(e.col, e.row);
        EXPECT_EQ(c.ch, e.ch);
        EXPECT_EQ(c.fg, e.fg);
        EXPECT_EQ(c.bg, e.bg);
        EXPECT_EQ(c.blink, e.blink);
    }
    // The title window starts at column 2, so the leading blank of the string is there; 1 blank
    // and 14 characters make the 15.
    EXPECT_EQ(s.text(2, 2, 15), " PLATFORM PROBE");
}

// With 8 colours and 64 pairs, bright colours are bold and light grey on
// black is the terminal's own pair 0.
TEST(PlatformTerminal, EightColourTerminalShowsBrightColoursAsBold) {
    for (const char* type : {"screen", "vt100"}) {
        SCOPED_TRACE(type);
        e2e::Launch launch = probe_launch();
        // TERM is what tells the probe's terminal library which abilities it may use; the terminal
        // around it stays the same.
        launch.env = {{"TERM", type}};
        e2e::TmuxTerminal t(launch);
        ASSERT_TRUE(t.wait_for_text("PLATFORM PROBE")) << t.dump();
        const e2e::Screen s = t.screen();
        EXPECT_EQ(s.at(1, 1).ch, U'\u2554');
        EXPECT_EQ(s.at(80, 25).ch, U'\u255D');
        // "screen" has eight colours, so foregrounds end at 7 and the bright half needs bold:
        // yellow is 3 with bold instead of 11. "vt100" has no colours at all, so only attributes
        // are checked for it.
        if (std::string(type) == "screen") {
            EXPECT_EQ(s.at(1, 1).fg, 3);  // yellow, made bright by bold
            EXPECT_TRUE(s.at(1, 1).bold);
            EXPECT_EQ(s.at(1, 1).bg, 4);
            EXPECT_EQ(s.at(9, 5).fg, 0);  // black on light grey
            EXPECT_EQ(s.at(9, 5).bg, 7);
            // Attribute 0x70 has no bright bit in its foreground, so bold must not leak in from
            // cells drawn before.
            EXPECT_FALSE(s.at(9, 5).bold);
        } else {
            EXPECT_TRUE(s.at(1, 1).bold);     // no colours: brightness as bold
            EXPECT_TRUE(s.at(9, 5).reverse);  // a background as reverse video
        }
        EXPECT_TRUE(s.at(11, 5).blink);
    }
}

TEST(PlatformTerminal, KeysArriveAsDosCodes) {
    e2e::TmuxTerminal t(probe_launch());
    // The probe writes "ready" just before its first key read, so a key sent after this is meant
    // for its loop.
    ASSERT_TRUE(t.wait_for_text("ready")) << t.dump();
    struct Case {
        Key key;
        const char* codes;
    };
    const Case cases[] = {
        {Key::F1, "0 59"},     {Key::F2, "0 60"},     {Key::F4, "0 62"},     {Key::F10, "0 68"},
        {Key::Home, "0 71"},   {Key::Up, "0 72"},     {Key::PageUp, "0 73"}, {Key::Left, "0 75"},
        {Key::Right, "0 77"},  {Key::End, "0 79"},    {Key::Down, "0 80"},   {Key::PageDown, "0 81"},
        {Key::Insert, "0 82"}, {Key::Delete, "0 83"}, {Key::Enter, "13"},    {Key::Backspace, "8"},
        {Key::Esc, "27"},
    };
    // The probe counts key presses, not bytes: after a 0 it reads the second code within the same
    // round. F1 is therefore "key 1: 0 59", and F2 is key 2.
    int n = 0;
    for (const Case& c : cases) {
        t.press(c.key);
        // The number keeps the line of an earlier key from passing for this one. The closing
        // blank, left by the probe's clreol, ends the code: without it "8" would also match the
        // start of "83".
        const std::string shown = "key " + std::to_string(++n) + ": " + c.codes + " ";
        // Position 2,17 in the window that starts at 2,4 is column 3, row 20 of the screen.
        ASSERT_TRUE(t.wait_for_text_at(3, 20, shown)) << shown << "\n" << t.dump();
    }
    t.type("a");
    ASSERT_TRUE(t.wait_for_text_at(3, 20, "key " + std::to_string(++n) + ": 97 ")) << t.dump();
    t.type("\u00E9");  // e acute is 130 in code page 437
    ASSERT_TRUE(t.wait_for_text_at(3, 20, "key " + std::to_string(++n) + ": 130 ")) << t.dump();
}

TEST(PlatformTerminal, BellRingsTheTerminal) {
    e2e::TmuxTerminal t(probe_launch());
    ASSERT_TRUE(t.wait_for_text("ready")) << t.dump();
    // No bell before the key, so the one found afterwards comes from the "b".
    EXPECT_FALSE(t.bell_rang());
    t.type("b");
    ASSERT_TRUE(t.wait_for_text("key 1: 98")) << t.dump();
    EXPECT_TRUE(t.bell_rang());
}

TEST(PlatformTerminal, TooSmallTerminalShowsNoticeUntilLargeEnough) {
    e2e::Launch launch = probe_launch();
    // Both sizes are below the 80 x 25 that the probe's screen takes.
    launch.columns = 60;
    launch.rows = 20;
    e2e::TmuxTerminal t(launch);
    ASSERT_TRUE(t.wait_for_text("too small")) << t.dump();
    EXPECT_TRUE(t.screen().contains("60 x 20")) << t.dump();
    t.type("x");  // typed at the notice: not handed to the program

    // Exactly the size needed, so this also checks the limit itself.
    t.resize(80, 25);
    ASSERT_TRUE(t.wait_for_text("PLATFORM PROBE")) << t.dump();
    EXPECT_EQ(t.cell(80, 25).ch, U'\u255D');
    t.type("a");
    // This is key 1, not 2, which shows that the "x" typed at the notice was dropped.
    ASSERT_TRUE(t.wait_for_text("key 1: 97 ")) << t.dump();

    // One column short is enough to bring the notice back, now while the program is running.
    t.resize(79, 25);
    ASSERT_TRUE(t.wait_for_text("79 x 25")) << t.dump();
    t.resize(100, 30);  // larger than needed: the screen sits at the top left
    ASSERT_TRUE(t.wait_for_text("PLATFORM PROBE")) << t.dump();
    EXPECT_EQ(t.cell(1, 1).ch, U'\u2554');
    EXPECT_EQ(t.cell(80, 25).ch, U'\u255D');
    EXPECT_EQ(t.cell(81, 1).ch, U' ');
}

TEST(PlatformTerminal, SignalsEndTheProgramWithTheTerminalRestored) {
    // The status follows the shell's rule of 128 plus the signal number: SIGTERM 15 gives 143,
    // SIGHUP 1 gives 129, SIGQUIT 3 gives 131 and the SIGINT of Ctrl-C, 2, gives 130.
    struct Case {
        const char* name;
        int signal;     // 0: Ctrl-C typed
        bool in_delay;  // while sleeping in a delay rather than waiting for a key
        int status;
    };
    const Case cases[] = {
        {"SIGTERM at the key wait", SIGTERM, false, 143}, {"SIGTERM in a delay", SIGTERM, true, 143},
        {"SIGHUP at the key wait", SIGHUP, false, 129},   {"SIGQUIT at the key wait", SIGQUIT, false, 131},
        {"Ctrl-C at the key wait", 0, false, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends its probe, so each needs a terminal of its own.
        e2e::TmuxTerminal t(probe_in_shell());
        ASSERT_TRUE(t.wait_for_text("ready")) << t.dump();
        if (c.in_delay) {
            t.type("w");
            ASSERT_TRUE(t.wait_for_text("waiting")) << t.dump();
        }
        if (c.signal == 0) {
            t.press(Key::CtrlC);
        } else {
            // The terminal's program is the shell here, so the pid of the probe has to be read
            // from the screen.
            const int pid = probe_pid(t);
            ASSERT_GT(pid, 0) << t.dump();
            ASSERT_EQ(::kill(pid, c.signal), 0);
        }
        const std::string expected = "status=" + std::to_string(c.status) + " tty=same";
        EXPECT_TRUE(t.wait_for_text(expected)) << expected << "\n" << t.dump();
    }
}

TEST(PlatformTerminal, OverlayGivesTheTerminalBackAndRunsTheMenuProgram) {
    e2e::TmuxTerminal t(probe_launch());
    // The script can be written after the probe has started, because the probe looks for it only
    // on "o". The unnamed stream closes at the end of the statement, so the file is complete
    // before it is run. In the grep, the blank after -echo keeps settings such as -echok from
    // matching.
    std::ofstream(std::filesystem::path(t.work_dir()) / "MENU.EXE")
        << "#!/bin/sh\n"
           "if stty -a | grep -q -e '-icanon' -e '-echo '; then t=raw; else t=sane; fi\n"
           "echo \"menu $* tty=$t\"; sleep 60\n";
    // A new file has no execute permission, and without it the overlay would fail.
    std::filesystem::permissions(std::filesystem::path(t.work_dir()) / "MENU.EXE",
                                 std::filesystem::perms::owner_all);
    ASSERT_TRUE(t.wait_for_text("ready")) << t.dump();
    t.type("o");
    // The first of the three arguments is the program's own name, so the script's $* holds the
    // other two, "MENU.EXE 100".
    EXPECT_TRUE(t.wait_for_text("menu MENU.EXE 100 tty=sane")) << t.dump();
}

TEST(PlatformTerminal, AFailedOverlayLeavesTheProgramRunningOnARepaintedScreen) {
    e2e::TmuxTerminal t(probe_launch());
    ASSERT_TRUE(t.wait_for_text("ready")) << t.dump();
    t.type("o");  // there is no MENU.EXE
    ASSERT_TRUE(t.wait_for_text("overlay failed")) << t.dump();
    // Corners and the green sample cell together show that the whole picture is back, not just the
    // status line.
    EXPECT_EQ(t.cell(1, 1).ch, U'\u2554');
    EXPECT_EQ(t.cell(80, 25).ch, U'\u255D');
    EXPECT_EQ(t.cell(3, 5).bg, 2);
    // The "o" was key 1, so F3 is key 2: the count went on in the same process.
    t.press(Key::F3);
    EXPECT_TRUE(t.wait_for_text("key 2: 0 61 ")) << t.dump();
}

TEST(PlatformTerminal, QuitsNormallyWithStatusZero) {
    e2e::TmuxTerminal t(probe_launch());
    ASSERT_TRUE(t.wait_for_text("ready")) << t.dump();
    t.type("q");
    ASSERT_TRUE(t.wait_for_exit()) << t.dump();
    EXPECT_EQ(t.exit_status(), 0);
}

TEST(PlatformTerminal, ExitStatusOfAProgramEndedBySignal) {
    e2e::TmuxTerminal t(probe_launch());
    ASSERT_TRUE(t.wait_for_text("ready")) << t.dump();
    EXPECT_FALSE(t.exited());
    t.send_signal(SIGTERM);  // handled: the probe gives the terminal back and exits
    ASSERT_TRUE(t.wait_for_exit()) << t.dump();
    EXPECT_EQ(t.exit_status(), 143);

    e2e::Launch killed;
    // The shell kills itself with signal 9, which no program can catch; exit_status() reports that
    // as 128 + 9 = 137.
    killed.argv = {"/bin/sh", "-c", "kill -KILL $$"};  // not handled at all
    e2e::TmuxTerminal k(killed);
    ASSERT_TRUE(k.wait_for_exit()) << k.dump();
    EXPECT_EQ(k.exit_status(), 137);
}

TEST(PlatformTerminal, ClosingTheTerminalEndsTheProgram) {
    e2e::TmuxTerminal t(probe_launch());
    ASSERT_TRUE(t.wait_for_text("ready")) << t.dump();
    t.hang_up();
    ASSERT_TRUE(t.wait_for_exit());
    // 128 plus SIGHUP (1), the signal that a closing terminal sends.
    EXPECT_EQ(t.exit_status(), 129);
}

TEST(PlatformTerminal, NoTerminalOrUnknownTerminalTypeGivesAClearMessage) {
    // Without a terminal term::start() returns a reason, and the probe prints it and ends with 2
    // before it draws anything.
    const e2e::RunResult piped = e2e::run_without_terminal({PLATFORM_PROBE_PATH});
    EXPECT_EQ(piped.status, 2);
    EXPECT_NE(piped.output.find("standard input is not a terminal"), std::string::npos) << piped.output;

    e2e::Launch launch = probe_launch();
    launch.env = {{"TERM", "no-such-terminal"}};
    e2e::TmuxTerminal t(launch);
    ASSERT_TRUE(t.wait_for_exit()) << t.dump();
    EXPECT_EQ(t.exit_status(), 2);
    EXPECT_TRUE(t.screen().contains("\"no-such-terminal\" is not known")) << t.dump();

    // This type is known, unlike the one above, but its description has no cursor movement, so
    // start-up fails at a later check with another message.
    launch.env = {{"TERM", "dumb"}};
    e2e::TmuxTerminal dumb(launch);
    ASSERT_TRUE(dumb.wait_for_exit()) << dumb.dump();
    EXPECT_EQ(dumb.exit_status(), 2);
    EXPECT_TRUE(dumb.screen().contains("cannot place the cursor")) << dumb.dump();

    launch.env = {{"TERM", ""}};
    e2e::TmuxTerminal unset(launch);
    ASSERT_TRUE(unset.wait_for_exit()) << unset.dump();
    EXPECT_EQ(unset.exit_status(), 2);
    EXPECT_TRUE(unset.screen().contains("set TERM")) << unset.dump();
}

}  // namespace
