// The family menu in a real terminal, with recording stand-ins for the
// editors and the setup program beside it: what it starts, with which
// arguments, and how the editors' hand-over brings it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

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
    e2e::RunResult init_without_port() const {
        return e2e::run_without_terminal({menu().string(), "--init", work().string()});
    }

private:
    e2e::ScratchDir dir_{"family_menu"};
};

// The menu under a shell that records the terminal's modes once it has ended.
e2e::TmuxTerminal start_menu(const MenuFolders& f, const std::string& options = "") {
    e2e::Launch launch;
    launch.argv = {"/bin/sh", "-c",
                   "'" + f.menu().string() + "' " +
                       (options.empty() ? "--port '" + f.cradle() + "'" : options) + "; stty -a > modes.txt"};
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
    write_executable(f.work() / "KESTRAN.EXE", foreign);
    const e2e::RunResult first = f.init();
    EXPECT_EQ(first.status, 1) << first.output;
    EXPECT_NE(first.output.find("KESTRAN.EXE: not made by pagermenu, left as it is"), std::string::npos)
        << first.output;
    EXPECT_EQ(read_file(f.work() / "KESTRAN.EXE"), foreign);
    const std::string ours = read_file(f.work() / "MORVISK.EXE");
    EXPECT_EQ(ours.rfind("#!/bin/sh\n# pagermenu hand-over:", 0), 0u) << ours;
    // The menu's own ports first, the folder's port for an editor not started from the menu.
    for (const std::string& line : {"menu='" + f.menu().string() + "'", "port='" + f.cradle() + "'",
                                    std::string(": \"${PAGERMENU_PORT:=$port}\""),
                                    std::string("exec \"$menu\" --family alpha --model \"$2\"")})
        EXPECT_NE(ours.find("\n" + line + "\n"), std::string::npos) << line << "\n" << ours;
    EXPECT_EQ(read_file(f.work() / "zendomar.sys"),
              "4.70 82 79 83 73 86 82 69 80 85 83\r\n"
              "07 00 07 00 07 00 00 07 08 00 07 08 00 07 07 00 07 00 07 00 1\r\n");

    // Again, with the foreign file gone and the settings changed: ours are renewed, the settings kept.
    fs::remove(f.work() / "KESTRAN.EXE");
    std::ofstream(f.work() / "zendomar.sys") << "site";
    const e2e::RunResult second = f.init();
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("MORVISK.EXE: renewed"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("zendomar.sys: kept as it is"), std::string::npos) << second.output;
    EXPECT_EQ(read_file(f.work() / "zendomar.sys"), "site");
    EXPECT_EQ(read_file(f.work() / "KESTRAN.EXE").rfind("#!/bin/sh\n# pagermenu hand-over:", 0), 0u);
}

// The ports the menu was given stay across every hand-over, whatever port the
// folder was prepared with, and the bottom line names the one in use.
TEST(FamilyMenu, KeepsItsPortsAcrossTheHandOverAndShowsThem) {
    struct Case {
        bool folder_port;     // the folder prepared with --port (the cradle) or without
        const char* options;  // the menu's
        std::vector<std::pair<const char*, const char*>> rounds;  // keys, what the stand-in recorded
        const char* bottom;                                       // the bottom line at the end
    } cases[] = {
        {false,
         "--port /tmp/x",
         {{"1P", "wideedit --port /tmp/x 0 97"}, {"5P", "alphaedit --port /tmp/x 0 101"}},
         "Cradle port: /tmp/x  (alphaedit)"},
        {true,
         "--port /tmp/x --alpha-port /tmp/y",
         {{"4P", "alphaedit --port /tmp/y 0 98"},
          {"2F", "wideedit --port /tmp/x 1 100"},
          {"5P", "alphaedit --port /tmp/y 0 101"}},
         "Cradle port: /tmp/y  (alphaedit)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        MenuFolders f;
        ASSERT_EQ((c.folder_port ? f.init() : f.init_without_port()).status, 0);
        e2e::TmuxTerminal t = start_menu(f, c.options);
        ASSERT_TRUE(t.wait_for_text("FAMILY MENU")) << t.dump();
        std::string expected;
        for (const auto& [keys, started] : c.rounds) {
            expected += std::string(started) + "\n";
            t.type(keys);
            ASSERT_TRUE(e2e::eventually([&] { return f.started() == expected; })) << f.started();
            ASSERT_TRUE(t.wait_for_text("FAMILY MENU")) << t.dump();
        }
        EXPECT_TRUE(t.wait_for_text(c.bottom)) << t.dump();
        t.type("0");
        ASSERT_TRUE(t.wait_for_exit()) << t.dump();
    }
}

// Settings as the editors read them (a damaged file keeps what it holds), the
// chosen model checked again when they change, and a hand-over file whose
// menu is gone said at once.
TEST(FamilyMenu, FollowsTheSettingsFileAndTheHandOverFiles) {
    MenuFolders f;
    ASSERT_EQ(f.init().status, 0);
    // Version, password and colours, the flag missing: menu text yellow (14) on blue (1).
    std::ofstream(f.work() / "zendomar.sys")
        << "4.71 82 79 83 73 86 82 69 80 85 83\r\n"
           "14 01 07 00 07 00 00 07 08 00 07 08 00 07 07 00 07 00 07 00\r\n";
    e2e::TmuxTerminal t = start_menu(f);
    ASSERT_TRUE(t.wait_for_text("Version: 4.71")) << t.dump();
    EXPECT_EQ(t.cell(1, 1).fg, 11) << t.dump();  // yellow as the terminal numbers it
    EXPECT_EQ(t.cell(1, 1).bg, 4);               // blue
    t.type("3");
    ASSERT_TRUE(t.wait_for_text("Model:  Vantoria 2400 Baud KM9-51T")) << t.dump();
    fs::remove(f.work() / "zendomar.sys");
    t.type("P");
    ASSERT_TRUE(t.wait_for_text("no longer offered")) << t.dump();
    EXPECT_TRUE(t.wait_for_text("Model:  none chosen yet")) << t.dump();
    EXPECT_EQ(f.started(), "");
    t.type("0");
    ASSERT_TRUE(t.wait_for_exit()) << t.dump();

    // The menu the hand-over files start is gone.
    std::ofstream(f.work() / "zendomar.sys")
        << "4.70 82 79 83 73 86 82 69 80 85 83\r\n"
           "07 00 07 00 07 00 00 07 08 00 07 08 00 07 07 00 07 00 07 00 1\r\n";
    fs::remove(f.menu());
    e2e::Launch launch;
    launch.argv = {PAGERMENU_PATH};
    launch.working_dir = f.work().string();
    e2e::TmuxTerminal again(launch);
    ASSERT_TRUE(again.wait_for_text("KESTRAN.EXE starts a pagermenu that is gone")) << again.dump();
    again.type("0");
    ASSERT_TRUE(again.wait_for_exit()) << again.dump();
    const e2e::RunResult handed = e2e::run_without_terminal(
        {"/bin/sh", "-c", "cd '" + f.work().string() + "' && ./KESTRAN.EXE KESTRAN.EXE 100"});
    EXPECT_EQ(handed.status, 127);
    EXPECT_NE(handed.output.find("KESTRAN.EXE: the family menu " + f.menu().string() + " is gone"),
              std::string::npos)
        << handed.output;
}

// A hand-over file that is a FIFO with no writer is looked at, not waited
// on: the menu shows its screen, says the file is not its own, and can be left.
TEST(FamilyMenu, AHandOverFileThatIsAFifoIsNotWaitedOn) {
    for (const char* name : {"KESTRAN.EXE", "MORVISK.EXE"}) {
        SCOPED_TRACE(name);
        e2e::ScratchDir dir{"family_menu"};
        ASSERT_EQ(e2e::run_without_terminal({PAGERMENU_PATH, "--init", dir.path()}).status, 0);
        const fs::path planted = fs::path(dir.path()) / name;
        fs::remove(planted);
        ASSERT_EQ(::mkfifo(planted.c_str(), 0644), 0);
        e2e::Launch launch;
        launch.argv = {PAGERMENU_PATH};
        launch.working_dir = dir.path();
        e2e::TmuxTerminal t(launch);
        ASSERT_TRUE(t.wait_for_text("FAMILY MENU")) << t.dump();
        EXPECT_TRUE(t.wait_for_text(std::string(name) + " here is not pagermenu's")) << t.dump();
        t.type("0");
        ASSERT_TRUE(t.wait_for_exit()) << t.dump();
        EXPECT_EQ(t.exit_status(), 0);
    }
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
