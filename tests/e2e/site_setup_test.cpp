// The site settings editor in a real terminal: what it writes both editors
// read back, how it starts without a sound file, and what it never shows.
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

// Text of a sound settings file with CR LF line ends. The first line holds the version text and
// ten password codes, the second twenty colours and the 2400-baud flag, 32 fields in all. The
// tests compare files byte for byte, so spacing and leading zeros count.
constexpr char built_in_text[] = "4.70 82 79 83 73 86 82 69 80 85 83\r\n"
                                 "07 00 07 00 07 00 00 07 08 00 07 08 00 07 07 00 07 00 07 00 1\r\n";

// Replaces whatever the file held. The unnamed stream closes at the end of the statement, so the
// bytes are out before a program started next can read them; binary mode keeps the CR LF pairs as
// given.
void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The programs are given no path to the settings file: they look for zendomar.sys in the working
// directory, so the folder chosen here decides which settings they see.
e2e::Launch in_folder(std::vector<std::string> argv, const std::string& dir) {
    e2e::Launch launch;
    launch.argv = std::move(argv);
    launch.working_dir = dir;
    return launch;
}

// The form with the first field (the version text) being edited.
bool form_ready(e2e::TmuxTerminal& t) {
    // The two waits run one after the other, and a timeout in either gives false. Keys typed
    // before this returns true could land in the opening notice instead of the form.
    return t.wait_for_text("VERSION TEXT:") && t.wait_for_text("Form text");
}

// For a form without unsaved changes, which asks the plain quit question. A failed ASSERT here
// returns from this helper but not from the test that called it.
void leave_setup(e2e::TmuxTerminal& t) {
    t.press(e2e::Key::Esc);
    ASSERT_TRUE(t.wait_for_text("Please enter Y to Quit")) << t.dump();
    t.type("Y");
    ASSERT_TRUE(t.wait_for_exit()) << t.dump();
    EXPECT_EQ(t.exit_status(), 0);
}

// A password typed in the form must never reach the screen.
constexpr char password[] = "Secret Pw";

// The second piece finds an echo that lost its first letter. Both are cut by hand from the
// password above, so a new password needs new pieces, or this check would pass without looking for
// anything real.
bool shows_password(const e2e::Screen& s) { return s.contains("Secret") || s.contains("ecret P"); }

// Page 14 (receive-inhibition codes) opens from page 13 with the supervisor password.
void unlock_page_14(e2e::TmuxTerminal& t, const std::string& supervisor) {
    // Twelve presses, for pages 2 to 13, so the editor has to be on page 1 when this is called.
    for (int page = 2; page <= 13; ++page) t.press(e2e::Key::PageUp);
    ASSERT_TRUE(t.wait_for_text_at(3, 2, "E13")) << t.dump();
    t.press(e2e::Key::Enter, 3);
    t.press(e2e::Key::Space);
    t.press(e2e::Key::Enter);
    ASSERT_TRUE(t.wait_for_text("ENTER SUPERVISOR PASSWORD:")) << t.dump();
    // No Enter follows, so the caller has to pass the full ten characters, trailing blank
    // included; a shorter password would leave the prompt waiting.
    t.type(supervisor);
    ASSERT_TRUE(t.wait_for_text_at(3, 2, "E14")) << t.dump();
}

// Follows one set of values through the whole chain: typed in the form, compared as bytes in the
// file, shown by --print, and then used by both editors for their version line, colours and page
// 14 password.
TEST(SiteSetup, WritesAFileBothEditorsReadBackToTheSameSettings) {
    e2e::ScratchDir dir{"site_setup"};
    ASSERT_TRUE(dir.ok());
    {
        // The inner block ends this terminal before the file is examined and other programs start
        // in the same folder.
        e2e::TmuxTerminal t(in_folder({PAGERSETUP_PATH}, dir.path()));
        ASSERT_TRUE(t.wait_for_text("Settings File Not Found.")) << t.dump();
        t.press(e2e::Key::Enter);
        ASSERT_TRUE(form_ready(t)) << t.dump();
        t.type("5.01");
        t.press(e2e::Key::Enter);
        t.type(password);
        t.press(e2e::Key::Enter);
        ASSERT_TRUE(t.wait_for_text("Type the new password again")) << t.dump();
        // Looked at here, between the two entries, and again after the second one. Waiting for the
        // message first makes sure the screen is one drawn after the typing.
        EXPECT_FALSE(shows_password(t.screen())) << t.dump();
        t.type(password);
        t.press(e2e::Key::Enter);
        ASSERT_TRUE(t.wait_for_text("The new password is set")) << t.dump();
        EXPECT_FALSE(shows_password(t.screen())) << t.dump();
        // From the 2400-baud flag down to the form text: light blue on blue.
        t.press(e2e::Key::Enter);
        t.press(e2e::Key::Down);
        // Two steps up from the built-in 7, by way of 8 to 9: text colours go on past 7, where
        // backgrounds wrap.
        t.type("++");
        ASSERT_TRUE(t.wait_for_text(" 9 Light Blue")) << t.dump();
        t.press(e2e::Key::Right);
        t.type("-");  // backgrounds are the editors' eight
        ASSERT_TRUE(t.wait_for_text(" 7 Light Grey")) << t.dump();
        // From 7 the four keys give 0, 7, 0 and 1, so the wrap is crossed upwards, downwards and
        // upwards again before the value settles on blue.
        t.type("+-++");  // round the wrap both ways
        ASSERT_TRUE(t.wait_for_text(" 1 Blue")) << t.dump();
        t.press(e2e::Key::F4);
        ASSERT_TRUE(t.wait_for_text("Saved to the settings file.")) << t.dump();
        leave_setup(t);
    }
    const std::string written = read_file(fs::path(dir.path()) / "zendomar.sys");
    // Nine characters were typed but ten codes are written: the password is filled up with a blank
    // and stored last character first, so the blank's 32 leads and the capital S, 83, ends the
    // line. Of the colours, the third pair alone differs from the built-in text, 09 01 in place of
    // 07 00.
    EXPECT_EQ(written, "5.01 32 119 80 32 116 101 114 99 101 83\r\n"
                       "07 00 07 00 09 01 00 07 08 00 07 08 00 07 07 00 07 00 07 00 1\r\n");
    // The mask drops the set-id and sticky bits. What remains must be read and write for the owner
    // and nothing for group or others, as the file holds the password codes.
    EXPECT_EQ(fs::status(fs::path(dir.path()) / "zendomar.sys").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // The shell is there for the cd, since --print too looks for the file in its working
    // directory. The single quotes hold as long as the folder's path contains none itself.
    const e2e::RunResult printed = e2e::run_without_terminal(
        {"/bin/sh", "-c", "cd '" + dir.path() + "' && " PAGERSETUP_PATH " --print"});
    EXPECT_EQ(printed.status, 0) << printed.output;
    EXPECT_NE(printed.output.find("Version text:         5.01"), std::string::npos) << printed.output;
    EXPECT_NE(printed.output.find("Form text               9  Light Blue"), std::string::npos)
        << printed.output;
    EXPECT_EQ(printed.output.find("Secret"), std::string::npos) << printed.output;

    struct Editor {
        const char* path;
        const char* menu_key;  // the 2400-baud model where the family has one, else another
        const char* model_line;
    };
    // The same file goes to both editors. Neither gets arguments, so the model menu opens, and the
    // test waits for it without pressing a key: a sound file brings no notice first.
    for (const Editor& e : {Editor{WIDEEDIT_PATH, "3", "Vantoria 2400 Baud KM9-51T"},
                            Editor{ALPHAEDIT_PATH, "2", "Tirovan 1200 Baud KM9-50R"}}) {
        SCOPED_TRACE(e.path);
        e2e::TmuxTerminal t(in_folder({e.path}, dir.path()));
        ASSERT_TRUE(t.wait_for_text("MODEL SELECTION MENU")) << t.dump();
        t.type(e.menu_key);
        ASSERT_TRUE(t.wait_for_text_at(3, 2, "E1 ")) << t.dump();
        EXPECT_TRUE(t.wait_for_text(e.model_line)) << t.dump();
        EXPECT_TRUE(t.wait_for_text_at(65, 2, "Version: 5.01")) << t.dump();
        const e2e::Cell corner = t.cell(1, 1);
        // The file and the terminal number colours differently: blue is 1 in the file but 4 in the
        // terminal's ANSI order, and the bright colours add 8 in both. So 9 in the file is 8 + 4 =
        // 12 here, and 1 is 4.
        EXPECT_EQ(corner.fg, 12) << t.dump();  // light blue
        EXPECT_EQ(corner.bg, 4);               // on blue
        // The blank brings the nine characters up to the ten that were stored.
        unlock_page_14(t, std::string(password) + " ");
    }
}

TEST(SiteSetup, MissingOrMalformedFileOpensWithTheBuiltInSettingsAndSaysSo) {
    // A null pointer means no file, while the empty string means a file of no bytes, which counts
    // as malformed. In the middle case reading stops at the x, after the version and two codes: 3
    // of 1 + 10 + 20 + 1 = 32 fields.
    struct Case {
        const char* contents;  // nullptr: no file
        const char* notice;
        const char* kept;
    } cases[] = {
        {nullptr, "Settings File Not Found.", "Starting from the built-in settings."},
        {"4.70 82 79 x", "Settings File is Malformed!", "It holds 3 of its 32 fields; they are kept."},
        {"", "Settings File is Malformed!", "Starting from the built-in settings."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        e2e::ScratchDir dir{"site_setup"};
        const fs::path file = fs::path(dir.path()) / "zendomar.sys";
        if (c.contents != nullptr) write_file(file, c.contents);
        e2e::TmuxTerminal t(in_folder({PAGERSETUP_PATH}, dir.path()));
        ASSERT_TRUE(t.wait_for_text(c.notice)) << t.dump();
        EXPECT_TRUE(t.screen().contains(c.kept)) << t.dump();
        t.press(e2e::Key::Enter);
        ASSERT_TRUE(form_ready(t)) << t.dump();
        // All three cases end at 4.70, either from the built-in settings or because the damaged
        // file holds that same version.
        EXPECT_TRUE(t.wait_for_text("VERSION TEXT: 4.70")) << t.dump();
        EXPECT_TRUE(t.wait_for_text("Menu text             7 Light Grey")) << t.dump();
        EXPECT_TRUE(t.wait_for_text("Caution shading       8 Dark Grey")) << t.dump();
        EXPECT_TRUE(t.screen().contains(c.notice)) << t.dump();  // it stays in the message area
        leave_setup(t);
        EXPECT_EQ(fs::exists(file), c.contents != nullptr);  // nothing written without F4
        if (c.contents != nullptr) {
            EXPECT_EQ(read_file(file), c.contents);
        }

        const e2e::RunResult printed = e2e::run_without_terminal(
            {"/bin/sh", "-c", "cd '" + dir.path() + "' && " PAGERSETUP_PATH " --print"});
        // With a missing or malformed file --print still prints its report, but ends with 1 where
        // a sound file gives 0, so a script can tell the two apart.
        EXPECT_EQ(printed.status, 1) << printed.output;
        EXPECT_NE(printed.output.find("the built-in settings"), std::string::npos) << printed.output;
        // The search heeds case, so a label in small letters would not trip it.
        EXPECT_EQ(printed.output.find("SUPERVISOR"), std::string::npos) << printed.output;
    }
}

// Starts from a sound file, so the form opens without a notice to dismiss. Both questions are
// answered No before the save is confirmed, and the changed colour has to survive both refusals.
TEST(SiteSetup, OverwritingAFileIsAskedFirst) {
    e2e::ScratchDir dir{"site_setup"};
    const fs::path file = fs::path(dir.path()) / "zendomar.sys";
    write_file(file, built_in_text);
    e2e::TmuxTerminal t(in_folder({PAGERSETUP_PATH}, dir.path()));
    ASSERT_TRUE(form_ready(t)) << t.dump();
    t.press(e2e::Key::Enter, 3);  // to the menu text
    t.type("+");
    ASSERT_TRUE(t.wait_for_text("Menu text             8 Dark Grey")) << t.dump();
    t.press(e2e::Key::F4);
    ASSERT_TRUE(t.wait_for_text("Overwrite Existing File?")) << t.dump();
    t.type("n");
    ASSERT_TRUE(t.wait_for_text("Not saved: the file is left as it was.")) << t.dump();
    EXPECT_EQ(read_file(file), built_in_text);
    // Unsaved changes: leaving asks in other words, and No stays.
    t.press(e2e::Key::Esc);
    ASSERT_TRUE(t.wait_for_text("Quit without saving to Disk?")) << t.dump();
    t.type("n");
    t.press(e2e::Key::F4);
    ASSERT_TRUE(t.wait_for_text("Overwrite Existing File?")) << t.dump();
    t.type("y");
    ASSERT_TRUE(t.wait_for_text("Saved to the settings file.")) << t.dump();
    std::string expected = built_in_text;
    // The newline in the search pins the match to the start of the second line, where the menu
    // text colour is the first field; + 1 steps over the newline, and 07 becomes 08.
    expected.replace(expected.find("\n07") + 1, 2, "08");
    EXPECT_EQ(read_file(file), expected);
    leave_setup(t);
}

// A damaged file keeps every field it holds; F4 names the built-in ones
// (the password by name) before it replaces the file.
TEST(SiteSetup, ADamagedFileKeepsWhatItHoldsAndSavingNamesTheBuiltInValues) {
    // The first file holds the version, ten codes and four colours, so 20 - 4 = 16 colours and the
    // flag are named. The second stops after three codes: a password in part counts as lacking and
    // is named whole, while the version is kept. A null last member ends the case after the
    // refused save.
    struct Case {
        const char* contents;
        std::vector<const char*> named;      // in the box before saving
        std::vector<const char*> not_named;  // values the file held
        const char* password_codes;          // the first line of the file written
    } cases[] = {
        // The password intact ("Secret Pw "), the colours stop after the fourth.
        {"5.01 32 119 80 32 116 101 114 99 101 83\r\n07 01 07 00 x",
         {"16 of the 20 colours", "the 2400-baud flag"},
         {"the supervisor password", "the version text"},
         "5.01 32 119 80 32 116 101 114 99 101 83\r\n07 01 07 00 07 00 00 07 08 00 07 08 00 07 07 00 07 00 "
         "07 00 1\r\n"},
        // Three of the ten password codes.
        {"5.01 32 119 80",
         {"the supervisor password", "20 of the 20 colours", "the 2400-baud flag"},
         {"the version text"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        e2e::ScratchDir dir{"site_setup"};
        const fs::path file = fs::path(dir.path()) / "zendomar.sys";
        write_file(file, c.contents);
        e2e::TmuxTerminal t(in_folder({PAGERSETUP_PATH}, dir.path()));
        ASSERT_TRUE(t.wait_for_text("Settings File is Malformed!")) << t.dump();
        t.press(e2e::Key::Enter);
        ASSERT_TRUE(form_ready(t)) << t.dump();
        EXPECT_TRUE(t.wait_for_text("VERSION TEXT: 5.01")) << t.dump();
        t.press(e2e::Key::F4);
        ASSERT_TRUE(t.wait_for_text("The file lacked these; they are built-in:")) << t.dump();
        for (const char* name : c.named) EXPECT_TRUE(t.screen().contains(name)) << name << t.dump();
        // Checked on the same box as the names above, which the wait has already shown to be
        // drawn.
        for (const char* name : c.not_named) EXPECT_FALSE(t.screen().contains(name)) << name << t.dump();
        t.type("n");
        ASSERT_TRUE(t.wait_for_text("Not saved: the file is left as it was.")) << t.dump();
        EXPECT_EQ(read_file(file), c.contents);
        if (c.password_codes != nullptr) {
            t.press(e2e::Key::F4);
            ASSERT_TRUE(t.wait_for_text("The file lacked these; they are built-in:")) << t.dump();
            // Two questions stand before the write: Yes to the built-in values leads on to the
            // overwrite question, and the file is replaced after the second Yes.
            t.type("y");
            ASSERT_TRUE(t.wait_for_text("Overwrite Existing File?")) << t.dump();
            t.type("y");
            ASSERT_TRUE(t.wait_for_text("Saved to the settings file.")) << t.dump();
            // Compares the whole file, both lines: the four colours that were held, 07 01 07 00,
            // stay in front, and the built-in ones follow from the fifth on.
            EXPECT_EQ(read_file(file), c.password_codes);  // the password read, not the built-in one
        }
        // The plain quit question is expected even where the save was refused: values filled in
        // for missing fields do not count as unsaved changes.
        t.press(e2e::Key::Esc);
        ASSERT_TRUE(t.wait_for_text("Please enter Y to Quit")) << t.dump();
        t.type("Y");
        ASSERT_TRUE(t.wait_for_exit()) << t.dump();
    }
}

// The form's own help, whole message lines, Esc in a refused version text,
// and what --print says without a file.
TEST(SiteSetup, HelpMessagesAndTheRefusedVersionAsAUserExpects) {
    e2e::ScratchDir dir{"site_setup"};
    // Has to run before the file is written below, as it checks the wording for a folder without
    // one.
    const e2e::RunResult printed = e2e::run_without_terminal(
        {"/bin/sh", "-c", "cd '" + dir.path() + "' && " PAGERSETUP_PATH " --print"});
    EXPECT_NE(printed.output.find("2400-baud flag:       none (without a file the editors offer no 2400"),
              std::string::npos)
        << printed.output;
    write_file(fs::path(dir.path()) / "zendomar.sys", built_in_text);
    e2e::TmuxTerminal t(in_folder({PAGERSETUP_PATH}, dir.path()));
    ASSERT_TRUE(form_ready(t)) << t.dump();
    t.press(e2e::Key::F1);
    ASSERT_TRUE(t.wait_for_text("Site Settings Help")) << t.dump();
    EXPECT_TRUE(t.screen().contains("F4              save to the settings file")) << t.dump();
    EXPECT_FALSE(t.screen().contains("1       ")) << t.dump();  // no numbered items of the old menu
    t.press(e2e::Key::Enter);
    // Blanks separate the fields in the file, so a version text with one inside would read back as
    // two fields; the form refuses it.
    t.type("a b");
    t.press(e2e::Key::Enter);
    ASSERT_TRUE(t.wait_for_text("Please re-enter it, or Esc to keep")) << t.dump();
    t.press(e2e::Key::Esc);
    ASSERT_TRUE(t.wait_for_text("The old version text is kept.")) << t.dump();
    // Esc in a refused entry gives up the entry and not the form. The wait above comes first, so
    // that the missing quit question is judged on the screen after Esc.
    EXPECT_FALSE(t.screen().contains("Quit the Site Settings?")) << t.dump();
    EXPECT_TRUE(t.wait_for_text("VERSION TEXT: 4.70")) << t.dump();
    t.press(e2e::Key::Enter);  // to the password: its help in whole lines
    ASSERT_TRUE(t.wait_for_text("SUPERVISOR PASSWORD: unlocks")) << t.dump();
    // The message breaks between "(page" and "15)", so it is looked for in pieces that each fit on
    // one line.
    for (const char* part : {"the pager password (page", "15). Up to 10 characters", "It is never shown."})
        EXPECT_TRUE(t.screen().contains(part)) << part << t.dump();  // broken at blanks, nothing cut
    leave_setup(t);
}

// Runs without a terminal throughout: --help and --version succeed all the same, while a start
// without arguments needs the form and ends with 1 and a message about the terminal.
TEST(SiteSetup, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--help"}, 0, "Usage: pagersetup [--print]"},
        {{"--version"}, 0, "pagersetup 4.70"},
        {{"--bogus"}, 1, "unknown argument --bogus"},
        {{}, 1, "terminal"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{PAGERSETUP_PATH};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const e2e::RunResult r = e2e::run_without_terminal(argv);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace
