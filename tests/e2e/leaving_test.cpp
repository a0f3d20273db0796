// How the menu and the setup form give the terminal back: a clean screen on
// a terminal without a screen of its own for full-screen programs, and a way
// out of the too-small notice.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"
#include "tmux_terminal.h"

namespace {

struct Program {
    const char* path;
    const char* ready;  // what shows once it is up
    const char* drawn;  // a text of its screen that must not stay behind
};

const Program menu{PAGERMENU_PATH, "FAMILY MENU", "FAMILY MENU"};
const Program setup{PAGERSETUP_PATH, "VERSION TEXT:", "VERSION TEXT:"};

// The program under a shell that says how it ended, on a terminal of `type`.
e2e::Launch under_shell(const Program& p, const std::string& dir, const std::string& type) {
    e2e::Launch launch;
    launch.argv = {"/bin/sh", "-c",
                   std::string("'") + p.path + "'; s=$?; stty -a > modes.txt; echo \"left with $s\""};
    launch.working_dir = dir;
    if (!type.empty()) launch.env = {{"TERM", type}};
    return launch;
}

void leave(const Program& p, e2e::TmuxTerminal& t) {
    if (&p == &menu) {
        t.type("0");
        return;
    }
    t.press(e2e::Key::Esc);
    ASSERT_TRUE(t.wait_for_text("Please enter Y to Quit")) << t.dump();
    t.type("Y");
}

TEST(Leaving, NothingOfTheScreenStaysOnAnyTerminalType) {
    for (const char* type : {"vt100", "linux", ""}) {
        for (const Program* p : {&menu, &setup}) {
            SCOPED_TRACE(std::string(p->path) + " on " + (*type != '\0' ? type : "the harness's terminal"));
            e2e::ScratchDir dir{"leaving"};
            e2e::TmuxTerminal t(under_shell(*p, dir.path(), type));
            if (p == &setup) {
                ASSERT_TRUE(t.wait_for_text("Settings File Not Found.")) << t.dump();
                t.press(e2e::Key::Enter);
            }
            ASSERT_TRUE(t.wait_for_text(p->ready)) << t.dump();
            leave(*p, t);
            ASSERT_TRUE(t.wait_for_text("left with 0")) << t.dump();
            const e2e::Screen s = t.screen();
            EXPECT_FALSE(s.contains(p->drawn)) << s.dump();
            EXPECT_FALSE(s.contains("ZUV PAGER")) << s.dump();
            EXPECT_EQ(s.line(1).rfind("left with 0", 0), 0u) << s.dump();  // the cursor was home
        }
    }
}

TEST(Leaving, ZeroOrEscLeavesFromTheTooSmallNotice) {
    struct Case {
        const Program* program;
        const char* key;  // a tmux key name
    } cases[] = {{&menu, "0"}, {&menu, "Escape"}, {&setup, "0"}, {&setup, "Escape"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program->path) + " " + c.key);
        e2e::ScratchDir dir{"leaving"};
        e2e::Launch launch = under_shell(*c.program, dir.path(), "");
        launch.columns = 70;
        launch.rows = 20;
        e2e::TmuxTerminal t(launch);
        ASSERT_TRUE(t.wait_for_text("too small")) << t.dump();
        EXPECT_TRUE(t.wait_for_text("0 or Esc to leave.")) << t.dump();
        t.type("x");  // any other key waits on
        t.press_tmux_key(c.key);
        ASSERT_TRUE(t.wait_for_text("left with 0")) << t.dump();
        const std::string modes = e2e::read_file(std::filesystem::path(dir.path()) / "modes.txt");
        EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
        EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
    }
}

}  // namespace
