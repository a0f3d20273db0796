// The family menu in a real terminal, with recording stand-ins for the
// editors and the setup program beside it: what it starts, with which
// arguments, and how the editors' hand-over brings it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "tmux_terminal.h"

namespace {

using e2e::read_file;
namespace fs = std::filesystem;

// Closing comes first: the temporary stream is destroyed at the end of its statement, so the text
// is written out and the file no longer open for writing when the mode is set. Linux refuses to
// execute a file that is still open for writing. The mode is replaced as a whole, giving read,
// write and execute to the owner alone.
void write_executable(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
    fs::permissions(path, fs::perms::owner_all);
}

// A folder with a copy of pagermenu and stand-ins beside it (where pagermenu
// looks first), and a working folder prepared by that copy.
class MenuFolders {
public:
    MenuFolders() {
        fs::create_directories(bin());
        fs::create_directories(work());
        fs::copy_file(PAGERMENU_PATH, menu());
        // An editor stand-in: records how it was started, then hands over as the editors do.
        for (const auto& [editor, menu_program] :
             {std::pair{"wideedit", "KESTRAN.EXE"}, {"alphaedit", "MORVISK.EXE"}})
            write_executable(bin() / editor,
                             std::string("#!/bin/sh\necho \"$(basename \"$0\") $*\" >> started.txt\n"
                                         "for last; do :; done\nexec ./") +
                                 menu_program + " " + menu_program + " \"$last\"\n");
        // This one hands nothing over and simply ends. Started without arguments it records
        // "pagersetup " with a trailing space, because $* expands to nothing.
        write_executable(bin() / "pagersetup", "#!/bin/sh\necho \"pagersetup $*\" >> started.txt\n");
    }
    fs::path bin() const { return fs::path(dir_.path()) / "bin"; }
    fs::path work() const { return fs::path(dir_.path()) / "work"; }
    fs::path menu() const { return bin() / "pagermenu"; }
    std::string cradle() const { return (work() / "cradle").string(); }
    std::string started() const { return read_file(work() / "started.txt"); }
    e2e::RunResult init() const {
        return e2e::run_without_terminal({menu().string(), "--init", work().string(), "--port", cradle()});
    }

private:
    e2e::ScratchDir dir_{"family_menu"};
};

// The menu under a shell that records the terminal's modes once it has ended.
e2e::TmuxTerminal start_menu(const MenuFolders& f) {
    e2e::Launch launch;
    // The semicolon lets stty run however the menu ended, and the status the terminal sees is
    // therefore that of stty, the shell's last command.
    launch.argv = {"/bin/sh", "-c",
                   "'" + f.menu().string() + "' --port '" + f.cradle() + "'; stty -a > modes.txt"};
    // started.txt, modes.txt and ./KESTRAN.EXE are all relative names, so everything started from
    // here has to share this folder.
    launch.working_dir = f.work().string();
    return e2e::TmuxTerminal(launch);
}

TEST(FamilyMenu, StartsTheChosenEditorAndComesBackWithItsModel) {
    MenuFolders f;
    ASSERT_EQ(f.init().status, 0);
    e2e::TmuxTerminal t = start_menu(f);
    ASSERT_TRUE(t.wait_for_text("FAMILY MENU")) << t.dump();
    EXPECT_TRUE(t.wait_for_text("Model:  none chosen yet (1 to 5)")) << t.dump();
    // No model is chosen yet, so nothing may start. A stray start would leave a line in
    // started.txt and fail the first comparison below.
    t.type("P");
    ASSERT_TRUE(t.wait_for_text("Please choose a model first")) << t.dump();

    // The cases share one menu session and depend on their order. A digit picks the model, then P
    // passes 0 and F passes 1 ahead of the model's number: "2F" gives "1 100". The last case has
    // no digit and relies on the model left by "5P".
    struct Case {
        const char* keys;
        const char* started;  // what the stand-in recorded
        const char* model;    // the menu's model line after the hand-over
    } cases[] = {
        {"1P", "wideedit --port CRADLE 0 97", "Vantoria 512  Baud KM9-51P  (wideedit)"},
        {"2F", "wideedit --port CRADLE 1 100", "Vantoria 1200 Baud KM9-51R  (wideedit)"},
        {"3P", "wideedit --port CRADLE 0 103", "Vantoria 2400 Baud KM9-51T  (wideedit)"},
        {"4F", "alphaedit --port CRADLE 1 98", "Tirovan 512  Baud KM9-50P  (alphaedit)"},
        {"5P", "alphaedit --port CRADLE 0 101", "Tirovan 1200 Baud KM9-50R  (alphaedit)"},
        {"P", "alphaedit --port CRADLE 0 101", "Tirovan 1200 Baud KM9-50R  (alphaedit)"},  // the model kept
    };
    // Grows with each start and is compared with the whole record, so a missing, doubled or
    // misordered start fails too.
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string line = c.started;
        // The scratch path is known only at run time, so the six letters of CRADLE are swapped for
        // it.
        line.replace(line.find("CRADLE"), 6, f.cradle());
        expected += line + "\n";
        t.type(c.keys);
        ASSERT_TRUE(e2e::eventually([&] { return f.started() == expected; })) << f.started();
        ASSERT_TRUE(t.wait_for_text(std::string("Model:  ") + c.model)) << t.dump();
    }
    t.type("S");
    expected += "pagersetup \n";
    ASSERT_TRUE(e2e::eventually([&] { return f.started() == expected; })) << f.started();
    ASSERT_TRUE(t.wait_for_text("FAMILY MENU")) << t.dump();

    t.type("0");
    ASSERT_TRUE(t.wait_for_exit()) << t.dump();
    EXPECT_EQ(t.exit_status(), 0);
    // Complete by now, since the shell ends only after stty. A mode that is off is printed with a
    // minus, as "-icanon", so the leading space accepts only the mode that is on; the space after
    // "echo" keeps "echoe" and "echok" from matching.
    const std::string modes = read_file(f.work() / "modes.txt");
    EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
    EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
}

TEST(FamilyMenu, WithoutSettingsThe2400ModelIsRefusedAndTheFolderNoticeShows) {
    MenuFolders f;
    e2e::TmuxTerminal t = start_menu(f);
    ASSERT_TRUE(t.wait_for_text("No site settings file here")) << t.dump();
    t.type("3");
    ASSERT_TRUE(t.wait_for_text("2400 BAUD SYSTEM IS NOT SELECTED!")) << t.dump();
    // Looked at only after the refusal has appeared, when the key has surely been handled.
    EXPECT_TRUE(t.screen().contains("Model:  none chosen yet")) << t.dump();
    // A hand-over with that model does not choose it either.
    t.press(e2e::Key::Esc);
    ASSERT_TRUE(t.wait_for_exit()) << t.dump();
    e2e::Launch launch;
    // The same options a hand-over file passes, with 103 being the number of the 2400 model in the
    // wide family.
    launch.argv = {f.menu().string(), "--family", "wide", "--model", "103"};
    launch.working_dir = f.work().string();
    e2e::TmuxTerminal again(launch);
    ASSERT_TRUE(again.wait_for_text("Model:  none chosen yet")) << again.dump();
    // Settings present, but no hand-over files: the menu says so.
    ASSERT_EQ(f.init().status, 0);
    fs::remove(f.work() / "MORVISK.EXE");
    again.type("1");
    again.press(e2e::Key::F1);
    ASSERT_TRUE(again.wait_for_text("Family Menu Help")) << again.dump();
    again.press(e2e::Key::Enter);
    again.type("S");
    ASSERT_TRUE(again.wait_for_text("No MORVISK.EXE here")) << again.dump();
}

// The real editor beside the real menu: the whole round, in file mode (no cradle needed).
TEST(FamilyMenu, TheRealEditorHandsBackToTheMenu) {
    e2e::ScratchDir dir{"family_menu"};
    ASSERT_EQ(e2e::run_without_terminal({PAGERMENU_PATH, "--init", dir.path()}).status, 0);
    e2e::Launch launch;
    launch.argv = {PAGERMENU_PATH};
    launch.working_dir = dir.path();
    e2e::TmuxTerminal t(launch);
    ASSERT_TRUE(t.wait_for_text("FAMILY MENU")) << t.dump();
    t.type("2F");
    // The model's name stands on the menu as well as in the editor, so this text at a fixed place
    // comes first to prove that the editor is up.
    ASSERT_TRUE(t.wait_for_text_at(3, 2, "C1 ")) << t.dump();
    EXPECT_TRUE(t.wait_for_text("Vantoria 1200 Baud KM9-51R")) << t.dump();
    t.press(e2e::Key::Esc);
    ASSERT_TRUE(t.wait_for_text("Please enter Y to Quit")) << t.dump();
    t.type("Y");
    // The "Model:" in front and "(wideedit)" behind tell the menu's line from the editor's own.
    ASSERT_TRUE(t.wait_for_text("Model:  Vantoria 1200 Baud KM9-51R  (wideedit)")) << t.dump();
    t.type("0");
    ASSERT_TRUE(t.wait_for_exit()) << t.dump();
    EXPECT_EQ(t.exit_status(), 0);
}

TEST(FamilyMenu, InitLeavesAForeignHandOverFileAndSaysSo) {
    MenuFolders f;
    const std::string foreign = "#!/bin/sh\necho not ours\n";
    // Put there before the first init, without the marker line that pagermenu writes into its own
    // files.
    write_executable(f.work() / "KESTRAN.EXE", foreign);
    const e2e::RunResult first = f.init();
    // The refusal shows in the status, yet the other files are still made, as the checks on
    // MORVISK.EXE and zendomar.sys below require.
    EXPECT_EQ(first.status, 1) << first.output;
    EXPECT_NE(first.output.find("KESTRAN.EXE: not made by pagermenu, left as it is"), std::string::npos)
        << first.output;
    EXPECT_EQ(read_file(f.work() / "KESTRAN.EXE"), foreign);
    const std::string ours = read_file(f.work() / "MORVISK.EXE");
    // rfind with position 0 can match only at the very start, so this is a "starts with" test.
    EXPECT_EQ(ours.rfind("#!/bin/sh\n# pagermenu hand-over:", 0), 0u) << ours;
    // The editors pass the program's name first and the model second, so the script takes the
    // model from $2.
    EXPECT_NE(ours.find("exec '" + f.menu().string() + "' --family alpha --port '" + f.cradle() +
                        "' --model \"$2\""),
              std::string::npos)
        << ours;
    EXPECT_EQ(read_file(f.work() / "zendomar.sys"),
              "4.70 82 79 83 73 86 82 69 80 85 83\r\n"
              "07 00 07 00 07 00 00 07 08 00 07 08 00 07 07 00 07 00 07 00 1\r\n");

    // Again, with the foreign file gone and the settings changed: ours are renewed, the settings kept.
    fs::remove(f.work() / "KESTRAN.EXE");
    // Text that init would not write itself, so a rewritten settings file could not pass for a
    // kept one.
    std::ofstream(f.work() / "zendomar.sys") << "site";
    const e2e::RunResult second = f.init();
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("MORVISK.EXE: renewed"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("zendomar.sys: kept as it is"), std::string::npos) << second.output;
    EXPECT_EQ(read_file(f.work() / "zendomar.sys"), "site");
    // Its place is free now, so this file is made anew and carries the marker.
    EXPECT_EQ(read_file(f.work() / "KESTRAN.EXE").rfind("#!/bin/sh\n# pagermenu hand-over:", 0), 0u);
}

// Every row runs without a terminal, which is why the row with no arguments ends in an error about
// the terminal. The text is looked for anywhere in the output. A folder under /proc cannot be made
// even by root.
TEST(FamilyMenu, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--help"}, 0, "Usage: pagermenu"},
        {{"--version"}, 0, "pagermenu 4.70"},
        {{"--bogus"}, 1, "unknown argument --bogus"},
        {{"--family", "beta"}, 1, "unknown family beta"},
        {{"--init"}, 1, "--init needs a value"},
        {{"--init", "/proc/no-such-folder"}, 1, "not a folder that can be made"},
        {{}, 1, "terminal"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{PAGERMENU_PATH};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const e2e::RunResult r = e2e::run_without_terminal(argv);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace
