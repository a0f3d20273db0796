// The demo as the README walks it: scripts/demo.sh with a virtual pager of
// each family in a cradle of its own, driven key by key as its screens ask.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e_support.h"
#include "tmux_terminal.h"

namespace {

using namespace std::chrono_literals;

// F3 from a page: the caution, the off-and-on notice, the read, a key.
void read_pager(e2e::TmuxTerminal& t) {
    t.press(e2e::Key::F3);
    ASSERT_TRUE(t.wait_for_text("Continue with Read/Write??")) << t.dump();
    t.type("Y");
    ASSERT_TRUE(t.wait_for_text("Please Press <Return> to Continue")) << t.dump();
    t.press(e2e::Key::Enter);
    ASSERT_TRUE(t.wait_for_text("Reading Pre-Programmed Message 12   Successful", 30s)) << t.dump();
    ASSERT_TRUE(t.wait_for_text("Please Press Any Key to Continue")) << t.dump();
    EXPECT_FALSE(t.screen().contains("Wrong Pager")) << t.dump();
    t.press(e2e::Key::Enter);
}

void back_to_menu(e2e::TmuxTerminal& t) {
    t.press(e2e::Key::Esc);
    ASSERT_TRUE(t.wait_for_text("Please enter Y to Quit")) << t.dump();
    t.type("Y");
    ASSERT_TRUE(t.wait_for_text("FAMILY MENU")) << t.dump();
}

TEST(Demo, TheReadmeWalkReadsAndProgramsAPagerOfEachFamily) {
    e2e::ScratchDir dir{"demo"};
    const std::string build = std::filesystem::path(PAGERMENU_PATH).parent_path().string();
    e2e::Launch launch;
    launch.argv = {"/bin/sh", "-c", "bash '" DEMO_SCRIPT "' '" + build + "'; echo \"demo ended with $?\""};
    launch.env = {{"DEMO_DIR", dir.path()}};
    e2e::TmuxTerminal t(launch);
    ASSERT_TRUE(t.wait_for_text("Model:  Vantoria 1200 Baud KM9-51R  (wideedit)")) << t.dump();
    EXPECT_TRUE(t.wait_for_text("Cradle port: " + dir.path() + "/cradle-wide  (wideedit)")) << t.dump();

    // 1. P: wideedit in pager mode.
    t.type("P");
    ASSERT_TRUE(t.wait_for_text_at(3, 2, "E1 ")) << t.dump();
    // 2. F3 reads the pager.
    read_pager(t);
    // 3. F4 programs it, one answer a question.
    t.press(e2e::Key::F4);
    ASSERT_TRUE(t.wait_for_text("Continue with Read/Write??")) << t.dump();
    t.type("Y");
    ASSERT_TRUE(t.wait_for_text("Please Press <Return> to Continue")) << t.dump();
    t.press(e2e::Key::Enter);
    ASSERT_TRUE(t.wait_for_text("Number of Pagers?")) << t.dump();
    t.press(e2e::Key::Enter);
    ASSERT_TRUE(t.wait_for_text("Current Group Password?")) << t.dump();
    t.press(e2e::Key::Enter);
    ASSERT_TRUE(t.wait_for_text("Password Verification")) << t.dump();
    t.press(e2e::Key::Enter);
    ASSERT_TRUE(t.wait_for_text("Everything Correct? :")) << t.dump();
    t.type("Y");
    ASSERT_TRUE(t.wait_for_text("Any Key-Program Pager 1")) << t.dump();
    t.press(e2e::Key::Enter);
    ASSERT_TRUE(t.wait_for_text("System Date      Passed", 60s)) << t.dump();
    ASSERT_TRUE(t.wait_for_text("Please Press Any Key to Continue")) << t.dump();
    EXPECT_FALSE(t.screen().contains("FAILED")) << t.dump();
    t.press(e2e::Key::Enter);
    // 4. Esc then Y: back to the menu.
    back_to_menu(t);
    // 5. 5 then P: alphaedit on the other cradle reads the Tirovan pager.
    t.type("5");
    ASSERT_TRUE(t.wait_for_text("Cradle port: " + dir.path() + "/cradle-alpha  (alphaedit)")) << t.dump();
    t.type("P");
    ASSERT_TRUE(t.wait_for_text("Tirovan 1200 Baud KM9-50R")) << t.dump();
    ASSERT_TRUE(t.wait_for_text_at(3, 2, "E1 ")) << t.dump();
    read_pager(t);
    back_to_menu(t);
    t.type("0");
    ASSERT_TRUE(t.wait_for_text("demo ended with 0")) << t.dump();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir.path()) / "pager-state-alpha.json"));
}

}  // namespace
