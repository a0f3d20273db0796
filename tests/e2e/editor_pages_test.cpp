// The editor in a real terminal: every page of both programs reached with
// PgUp, values that survive leaving and re-entering their page, and quitting
// back to the menu program with the terminal given back in a sane state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "tmux_terminal.h"

namespace {

using namespace std::chrono_literals;

using e2e::read_file;

struct Program {
    const char* path;
    const char* model_id;
    const char* menu_program;
    const char* model_line;
};

// A stand-in menu program: records its arguments and the terminal modes it
// was handed.
void install_menu_program(const std::string& dir, const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    std::ofstream(path) << "#!/bin/sh\nstty -a > modes.txt 2>&1\necho \"$1 $2\" > received.txt\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// The program in pager mode for its model, in a fresh working directory.
e2e::Launch pager_mode(const Program& p) {
    e2e::Launch launch;
    launch.argv = {p.path, "0", p.model_id};
    return launch;
}

// Starts the program in pager mode and waits for page 1 (passing the notice
// about the missing settings file).
void reach_first_page(e2e::TmuxTerminal& t) {
    ASSERT_TRUE(t.wait_until([](const e2e::Screen& s) {
        return s.text(3, 2, 3) == "E1 " || s.contains("Press Return to Continue:");
    })) << t.dump();
    if (t.screen().text(3, 2, 3) != "E1 ") t.press(e2e::Key::Enter);
    ASSERT_TRUE(t.wait_for_text_at(3, 2, "E1 ")) << t.dump();
    ASSERT_TRUE(t.wait_for_text_at(3, 5, "ADDRESS 1 - ")) << t.dump();
}

// Moves one page and waits for its tag.
bool move(e2e::TmuxTerminal& t, e2e::Key key, const std::string& tag) {
    t.press(key);
    return t.wait_for_text_at(3, 2, tag);
}

// A label of each page, in screen coordinates, in the order PgUp visits them
// (page 14 is locked, so PgUp from 13 goes to 15).
struct PageLabel {
    const char* tag;
    int col, row;
    const char* text;
};
const PageLabel walk[] = {
    {"E2 ", 3, 5, "ADDRESS 1A"},
    {"E3 ", 3, 5, "ADDRESS 2C"},
    {"E4 ", 3, 5, "         OPTION ALERT:"},
    {"E5 ", 3, 5, "DUPLICATE MESSAGE DETECTION:"},
    {"E6 ", 11, 7, "PRESET MESSAGE FUNCTION:"},
    {"E7 ", 3, 6, "MESSAGE 01:"},
    {"E8 ", 3, 6, "MESSAGE 07:"},
    {"E9 ", 3, 5, "SCREEN"},
    {"E10", 3, 6, "ADDRESS 1A:"},
    {"E11", 3, 6, "ADDRESS 2C:"},
    {"E12", 3, 5, "\"INF\" PREFIX"},
    {"E13", 3, 5, "MESSAGE ERROR"},
    {"E15", 11, 5, "CHANGE OR ADD WRITE PASSWORD?:"},
    {"E1 ", 3, 5, "ADDRESS 1 - "},
};

class EditorPages : public ::testing::TestWithParam<Program> {};

TEST_P(EditorPages, PageUpWalksEveryPageWithItsLabels) {
    const Program& p = GetParam();
    e2e::TmuxTerminal t(pager_mode(p));
    reach_first_page(t);
    EXPECT_TRUE(t.wait_for_text_at(23, 2, p.model_line)) << t.dump();
    EXPECT_TRUE(t.wait_for_text_at(33, 15, "MESSAGE AREA")) << t.dump();
    EXPECT_EQ(t.cell(1, 1).ch, U'\u2554');
    EXPECT_EQ(t.cell(1, 15).ch, U'\u2560');
    for (const PageLabel& page : walk) {
        SCOPED_TRACE(page.tag);
        ASSERT_TRUE(move(t, e2e::Key::PageUp, page.tag)) << t.dump();
        EXPECT_TRUE(t.wait_for_text_at(page.col, page.row, page.text)) << t.dump();
    }
}

TEST_P(EditorPages, ChangedValuesSurviveLeavingThePage) {
    const Program& p = GetParam();
    e2e::TmuxTerminal t(pager_mode(p));
    reach_first_page(t);

    // Page 1: address 1 takes a new cap code.
    t.type("0000016");
    ASSERT_TRUE(t.wait_until([](const e2e::Screen& s) {
        return s.line(5).find("0000016") != std::string::npos;
    })) << t.dump();
    ASSERT_TRUE(move(t, e2e::Key::PageUp, "E2 ")) << t.dump();
    // Page 2: the first data type moves on to the next one.
    const std::string data_type_before = t.line(6);
    t.press(e2e::Key::Space);
    ASSERT_TRUE(t.wait_until([&](const e2e::Screen& s) { return s.line(6) != data_type_before; }))
        << t.dump();
    const std::string data_type_after = t.line(6);
    ASSERT_TRUE(move(t, e2e::Key::PageDown, "E1 ")) << t.dump();
    EXPECT_TRUE(t.wait_until([](const e2e::Screen& s) {
        return s.line(5).find("0000016") != std::string::npos;
    })) << t.dump();
    ASSERT_TRUE(move(t, e2e::Key::PageUp, "E2 ")) << t.dump();
    EXPECT_TRUE(t.wait_until([&](const e2e::Screen& s) { return s.line(6) == data_type_after; })) << t.dump();

    // Page 7: a preset message.
    for (const char* tag : {"E3 ", "E4 ", "E5 ", "E6 ", "E7 "})
        ASSERT_TRUE(move(t, e2e::Key::PageUp, tag)) << t.dump();
    t.type("HELLO");
    t.press(e2e::Key::Enter);
    ASSERT_TRUE(move(t, e2e::Key::PageUp, "E8 ")) << t.dump();
    EXPECT_FALSE(t.screen().contains("HELLO"));
    ASSERT_TRUE(move(t, e2e::Key::PageDown, "E7 ")) << t.dump();
    EXPECT_TRUE(t.wait_for_text("HELLO")) << t.dump();

    // With changes made, Esc asks about saving to the pager first.
    t.press(e2e::Key::Esc);
    EXPECT_TRUE(t.wait_for_text("Quit without saving to pager?")) << t.dump();
    t.type("n");
    EXPECT_TRUE(t.wait_until([](const e2e::Screen& s) { return !s.contains("Quit without saving"); }))
        << t.dump();
    EXPECT_TRUE(t.wait_for_text_at(3, 2, "E7 ")) << t.dump();
    EXPECT_TRUE(t.wait_for_text("HELLO")) << t.dump();
}

// Keys that mean nothing to a field are refused with the bell and change
// nothing: keys the PC keyboard had but the forms do not use, keys it did
// not have, and a character code page 437 cannot show.
TEST_P(EditorPages, KeysWithoutAUseRingTheBell) {
    const Program& p = GetParam();
    e2e::TmuxTerminal t(pager_mode(p));
    reach_first_page(t);
    const std::string address_line = t.line(5);
    struct Case {
        const char* name;
        const char* tmux_key;  // nullptr: typed as text
        const char* text;
    };
    const Case cases[] = {
        {"Shift-Tab", "BTab", nullptr}, {"F12", "F12", nullptr},     {"Shift-F3", "S-F3", nullptr},
        {"Ctrl-Up", "C-Up", nullptr},   {"euro sign", nullptr, "€"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.clear_bell();
        ASSERT_FALSE(t.bell_rang());
        if (c.tmux_key != nullptr) {
            t.press_tmux_key(c.tmux_key);
        } else {
            t.type(c.text);
        }
        EXPECT_TRUE(e2e::eventually([&] { return t.bell_rang(); }, 5s)) << t.dump();
        EXPECT_EQ(t.line(5), address_line);
        EXPECT_EQ(t.screen().text(3, 2, 3), "E1 ");
    }
}

TEST_P(EditorPages, QuittingReturnsToTheMenuProgramWithTheTerminalGivenBack) {
    const Program& p = GetParam();
    e2e::TmuxTerminal t(pager_mode(p));
    // The menu program is started only when the editor ends.
    install_menu_program(t.work_dir(), p.menu_program);
    reach_first_page(t);
    t.press(e2e::Key::Esc);
    ASSERT_TRUE(t.wait_for_text("Quit Editing Pager Parameters?")) << t.dump();
    t.type("Y");
    const std::filesystem::path received = std::filesystem::path(t.work_dir()) / "received.txt";
    ASSERT_TRUE(t.wait_until([&](const e2e::Screen&) {
        return std::filesystem::exists(received) && !read_file(received).empty();
    })) << t.dump();
    EXPECT_EQ(read_file(received), std::string(p.menu_program) + " " + p.model_id + "\n");
    // The menu program found the terminal in its ordinary line mode again.
    const std::string modes = read_file(std::filesystem::path(t.work_dir()) / "modes.txt");
    EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
    EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
}

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, EditorPages,
    ::testing::Values(Program{WIDEEDIT_PATH, "100", "KESTRAN.EXE", "Vantoria 1200 Baud KM9-51R"},
                      Program{ALPHAEDIT_PATH, "101", "MORVISK.EXE", "Tirovan 1200 Baud KM9-50R"}),
    [](const ::testing::TestParamInfo<Program>& param) {
        return param.index == 0 ? std::string("wideedit") : std::string("alphaedit");
    });

}  // namespace
