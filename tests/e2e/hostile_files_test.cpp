// Every file name the programs are given or look for, against the same
// hostile set, planted in a world-writable sticky folder as another user of
// the machine would plant it: a FIFO with no writer, /dev/zero, a folder, a
// dangling link, links of another user to another user's files, a file of 0
// bytes and one a byte over what the program reads of it. Each row says what
// must happen, and no file outside the folder may change. A name the
// programs come to read or write later joins the table.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "command_line.h"
#include "e2e_support.h"
#include "tmux_terminal.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string golden_wide = std::string(GOLDEN_DIR) + "/sample.cfw";
// The user number that Linux systems commonly give to "nobody"; here it stands for the other user
// of the machine.
constexpr uid_t nobody = 65534;

// The order is also the index into kind_names and into Row::expect, so a new kind needs an entry
// at the same position in each table. kind_count must stay last, as it gives the size.
enum Kind { fifo, zero, folder, dangling, theirs, world_writable, empty, over, kind_count };
constexpr std::array<const char*, kind_count> kind_names = {"a FIFO with no writer",
                                                            "a link to /dev/zero",
                                                            "a folder",
                                                            "a dangling link",
                                                            "another user's link to another user's file",
                                                            "another user's link to a 0666 file",
                                                            "0 bytes",
                                                            "a byte over the cap"};

// What must happen: the exit status (-1: still running, as it should be, when
// its time was up) and a text its output says ("" for any).
struct Expect {
    int status;
    const char* says;
};
constexpr Expect running{-1, ""};

// One way of giving a program a file name, with the outcome for each kind of file. The program
// runs with the folder as its working folder, so a bare name in the arguments means the planted
// file.
struct Row {
    const char* what;
    std::string planted;  // the name planted in the folder
    std::size_t cap;      // what the program reads of it at most (0: no cap, no row "over")
    // A function, because the folder is made anew for each run and its path is not known when the
    // table is written.
    std::function<std::vector<std::string>(const std::string& folder)> argv;
    // In the order of Kind. An entry left as {} has a null `says` and may stand only where
    // run_rows() skips the kind, as it does for `over` with a cap of 0.
    std::array<Expect, kind_count> expect;
    // Also what ends a program that hangs on the FIFO or reads /dev/zero without end; the row then
    // fails by its status.
    std::chrono::milliseconds timeout = 20s;
};

// Content, mode and owner together, so a chmod or chown by the program is noticed as well as a
// write.
struct FileState {
    std::string text;
    unsigned mode = 0;
    uid_t owner = 0;
    bool operator==(const FileState&) const = default;
};

// Looks at one level only, which is enough for the flat folder it is used on. A file that was
// added or removed changes the keys, so it makes two snapshots differ too.
std::map<std::string, FileState> snapshot(const std::string& dir) {
    std::map<std::string, FileState> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        // lstat describes the entry itself and does not follow a link.
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        // The mask drops the file type but keeps the set-user, set-group and sticky bits along
        // with the permissions.
        files[e.path().filename().string()] = {e2e::read_file(e.path()), st.st_mode & 07777u, st.st_uid};
    }
    return files;
}

// Replaces what was there. The stream is closed at the end of the statement, so the bytes are
// written before a program is started on the file.
void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Planting as another user needs chown, which is root's alone. Without root the kinds that
        // depend on it are skipped and the rest still run.
        root_ = ::geteuid() == 0;
        outside_ = dir_.path() + "/outside";
        ASSERT_TRUE(fs::create_directory(outside_));
        put(outside_ + "/theirs", "theirs\n");
        // Writable by anyone once its mode is set below, so the system itself would not stop a
        // program that wrote through a link to it; the snapshot would show the change.
        put(outside_ + "/open", "open to anyone\n");
        ::chmod(outside_.c_str(), 0755);
        ::chmod((outside_ + "/open").c_str(), 0666);
        if (root_) {
            ASSERT_EQ(::chown((outside_ + "/theirs").c_str(), nobody, nobody), 0);
            ASSERT_EQ(::chown((outside_ + "/open").c_str(), nobody, nobody), 0);
        }
    }

    // A new world-writable sticky folder with `kind` planted as `name`.
    std::string folder_with(Kind kind, const std::string& name, std::size_t cap) {
        // The counter gives each run a folder of its own, so nothing a program left behind can
        // affect the next one. The mode is set separately because the umask would cut it down at
        // creation.
        const std::string work = dir_.path() + "/work" + std::to_string(++folders_);
        fs::create_directory(work);
        ::chmod(work.c_str(), 01777);
        const std::string path = work + "/" + name;
        switch (kind) {
        case fifo: ::mkfifo(path.c_str(), 0644); break;
        case zero: fs::create_symlink("/dev/zero", path); break;
        case folder: fs::create_directory(path); break;
        // The target is never made. A program that follows the link to write would create it, and
        // the next snapshot would have one file more.
        case dangling: fs::create_symlink(outside_ + "/missing", path); break;
        case theirs:
        case world_writable:
            fs::create_symlink(outside_ + (kind == theirs ? "/theirs" : "/open"), path);
            // lchown changes the owner of the link; chown would follow it and change the target.
            if (::lchown(path.c_str(), nobody, nobody) != 0) ADD_FAILURE() << "lchown " << path;
            break;
        case empty: put(path, ""); break;
        // One byte more than the program may read: a cap of 64 gives a file of 65 bytes.
        case over: put(path, std::string(cap + 1, 'x')); break;
        // Not a kind to plant; it is listed so that the switch names all values without a default.
        case kind_count: break;
        }
        return work;
    }

    void run_rows(const std::vector<Row>& rows) {
        // Taken once, so a change made in any run stays visible in all the checks after it.
        const std::map<std::string, FileState> before = snapshot(outside_);
        for (const Row& row : rows) {
            for (int k = 0; k < kind_count; ++k) {
                const Kind kind = static_cast<Kind>(k);
                // Without root these links would belong to the user who runs the test, and the
                // program would rightly treat them in another way.
                if ((kind == theirs || kind == world_writable) && !root_)
                    continue;  // only root plants as nobody
                if (kind == over && row.cap == 0) continue;
                // Adds the row and the kind to each failure message, since all of them come from
                // the same few lines.
                SCOPED_TRACE(std::string(row.what) + ", " + kind_names[k]);
                const std::string folder = folder_with(kind, row.planted, row.cap);
                e2e::CommandSetup setup;
                setup.dir = folder;
                setup.timeout = row.timeout;
                const e2e::CommandRun r = e2e::run_command(row.argv(folder), setup);
                // Looked up by the number of the kind, which is why the tables must keep the order
                // of Kind.
                const Expect& want = row.expect[static_cast<std::size_t>(k)];
                EXPECT_EQ(r.status, want.status) << r.out << r.err;
                // Both streams are searched, so a row need not say where the message goes. An
                // empty text is found in any output.
                EXPECT_NE((r.out + r.err).find(want.says), std::string::npos) << r.out << r.err;
                // Leaves out success and -1, the program that was still running. The limit applies
                // to standard error alone, and silence there is allowed.
                if (want.status > 0) {  // a failure says so in one line
                    EXPECT_LE(e2e::lines_of(r.err).size(), 1u) << r.err;
                }
                EXPECT_EQ(snapshot(outside_), before) << "a file outside the folder changed";
            }
        }
    }

    e2e::ScratchDir dir_{"hostile_files"};
    std::string outside_;
    bool root_ = false;
    int folders_ = 0;
};

// Returns its argument unchanged. A lambda cannot work out its return type from a list in braces,
// and this call turns the list into the vector that Row::argv returns.
std::vector<std::string> with(std::vector<std::string> argv) { return argv; }

TEST_F(HostileFiles, WhatTheProgramsRead) {
    // The kinds owned by another user are held to the status alone, with any text. The file one
    // byte over the cap must be refused for its size, not read in part and called malformed.
    const std::array<Expect, kind_count> config_file = {{{3, "not a regular file"},
                                                         {3, "not a regular file"},
                                                         {3, "is a directory"},
                                                         {3, "No such file"},
                                                         {3, ""},
                                                         {3, ""},
                                                         {3, "malformed"},
                                                         {3, "larger than 64 KiB"}}};
    // Refused before any cradle is opened: what is not a password file at all
    // is a bad file, a name that leads nowhere or a password of no use is a
    // slip on the command line.
    const std::array<Expect, kind_count> password_file = {{{3, "pw: not a regular file"},
                                                           {3, "pw: not a regular file"},
                                                           {3, "pw: not a regular file"},
                                                           {2, "pw: No such file"},
                                                           {2, "pw: "},
                                                           {2, "pw: "},
                                                           {2, "pw: the password is empty"},
                                                           {3, "pw: larger than 64 bytes"}}};
    const std::vector<Row> rows = {
        {"wideedit show FILE", "n.cfw", 64 * 1024,
         [](const std::string&) {
             return with({WIDEEDIT_PATH, "show", "n.cfw"});
         },
         config_file},
        {"alphaedit show FILE", "n.cf8", 64 * 1024,
         [](const std::string&) {
             return with({ALPHAEDIT_PATH, "show", "n.cf8"});
         },
         config_file},
        {"wideedit diff FILE FILE", "n.cfw", 64 * 1024,
         [](const std::string&) {
             return with({WIDEEDIT_PATH, "diff", golden_wide, "n.cfw"});
         },
         config_file},
        {"wideedit verify --password-file FILE", "pw", 64,
         [](const std::string& f) {
             // Nothing exists at the port's name, so the expected message about the password file
             // can only appear if that file is looked at before the port.
             return with(
                 {WIDEEDIT_PATH, "verify", golden_wide, "--password-file", "pw", "--port", f + "/no-cradle"});
         },
         password_file},
        {"wideedit program --group-password-file FILE", "pw", 64,
         [](const std::string& f) {
             return with({WIDEEDIT_PATH, "program", golden_wide, "--group-password-file", "pw", "--port",
                          f + "/no-cradle", "--no-register"});
         },
         password_file},
        {"wideedit program --group-password-file FILE on two cradles", "pw", 64,
         [](const std::string& f) {
             // Two ports take the way for several cradles, which must refuse the same files with
             // the same statuses as one cradle does.
             return with({WIDEEDIT_PATH, "program", golden_wide, "--group-password-file", "pw", "--port",
                          f + "/cradle-a", "--port", f + "/cradle-b", "--no-register"});
         },
         password_file},
        {"the settings file zendomar.sys of the command line",
         "zendomar.sys",
         64 * 1024,
         [](const std::string&) {
             // The planted file is not named on the command line; it is found in the working
             // folder. Showing a good file must succeed whatever state the settings are in, so all
             // eight outcomes are alike.
             return with({WIDEEDIT_PATH, "show", golden_wide});
         },
         {{{0, "ADDRESS 1"},
           {0, "ADDRESS 1"},
           {0, "ADDRESS 1"},
           {0, "ADDRESS 1"},
           {0, "ADDRESS 1"},
           {0, "ADDRESS 1"},
           {0, "ADDRESS 1"},
           {0, "ADDRESS 1"}}}},
        {"pagersetup --print of zendomar.sys",
         "zendomar.sys",
         64 * 1024,
         [](const std::string&) {
             // The same planted files as in the row above, but here the settings are what was
             // asked for, so each of them is an error.
             return with({PAGERSETUP_PATH, "--print"});
         },
         {{{1, "cannot be read"},
           {1, "cannot be read"},
           {1, "cannot be read"},
           {1, "not found"},
           {1, ""},
           {1, ""},
           {1, "malformed"},
           {1, "cannot be read"}}}},
        {"wideedit register import FILE",
         "other.db",
         0,
         [](const std::string& f) {
             // The register being filled has a full path in the same folder, apart from the
             // planted file. The cap of 0 means that no file over a limit is made, and the last
             // entry stays empty.
             return with({WIDEEDIT_PATH, "register", "--register", f + "/pagers.db", "import", "other.db"});
         },
         {{{8, "other.db: not a regular file"},
           {8, "other.db: not a regular file"},
           {8, "other.db: not a regular file"},
           {8, "other.db: No such file"},
           {8, ""},
           {8, ""},
           {0, "Imported 0 rows"},  // an empty file is an empty register
           {}}}},
        {"wideedit program --orders FILE",
         "order.csv",
         64 * 1024 * 1024,
         [](const std::string&) {
             // The file over the cap has 67,108,865 bytes here, so this row writes far more to the
             // disk than the others.
             return with({WIDEEDIT_PATH, "program", "--orders", "order.csv", "--check", "--no-register",
                          golden_wide});
         },
         {{{3, "order.csv: not a regular file; no pager was programmed"},
           {3, "order.csv: not a regular file"},
           {3, "order.csv: not a regular file"},
           {3, "order.csv: No such file"},
           {3, "order.csv"},
           {3, "order.csv"},
           {3, "order.csv"},
           {3, "order.csv: larger than 64 MiB"}}}},
        {"pagersim --seed FILE",
         "seed.json",
         16 * 1024 * 1024,
         [](const std::string& f) {
             // The state and the link are given paths of their own, so the seed is the only
             // planted name. Each outcome is a refusal: a simulator that started would still be
             // running when its time was up and fail the row.
             return with({PAGERSIM_PATH, "--quiet", "--seed", "seed.json", "--state", f + "/state.json",
                          "--link", f + "/cradle"});
         },
         {{{1, "not a regular file"},
           {1, "not a regular file"},
           {1, "not a regular file"},
           {1, "No such file"},
           {1, "seed.json"},
           {1, "seed.json"},
           {1, "seed.json"},
           {1, "larger than 16 MiB"}}}},
    };
    run_rows(rows);
}

TEST_F(HostileFiles, WhatTheProgramsWrite) {
    // A pager to read, and a register with a row to export.
    const std::string pager_dir = dir_.path() + "/pager";
    // Beside the planted folders and not in one of them, so these helper files are neither hostile
    // nor part of the snapshot.
    fs::create_directory(pager_dir);
    e2e::VirtualPager pager(PAGERSIM_PATH, pager_dir, {"--family", "wide", "--model", "100"});
    ASSERT_TRUE(pager.ready());
    const std::string register_file = pager_dir + "/pagers.db";
    // Reading the pager once puts a row into the register; the export below asks for it as row 1.
    const e2e::CommandRun first = e2e::run_command({WIDEEDIT_PATH, "read", "-o", pager_dir + "/first.cfw",
                                                    "--port", pager.cradle(), "--register", register_file});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string order = pager_dir + "/order.csv";
    // The smallest useful order list, a heading and one order, so that the run gets as far as
    // saving its report.
    put(order, "reference,address1\r\nA,1000\r\n");

    // A save never goes through a link someone else could have planted, nor
    // into anything but a regular file; a file of the user's own is replaced.
    const auto refused_save = [](int status) {
        // Both links of another user meet the same refusal, although one leads to a file that
        // anyone may write: the owner of the link decides, not the mode of its target. The last
        // two kinds are plain files, which a save may replace whatever their size.
        return std::array<Expect, kind_count>{{{status, "not a regular file"},
                                               {status, "a symbolic link to something not a regular file"},
                                               {status, "a folder"},
                                               {status, "a symbolic link to a missing file"},
                                               {status, "a symbolic link of another user"},
                                               {status, "a symbolic link of another user"},
                                               {0, ""},
                                               {0, ""}}};
    };
    const std::string& cradle = pager.cradle();
    const std::vector<Row> rows = {
        {"wideedit read -o FILE", "n.cfw", 64 * 1024,
         [cradle](const std::string&) {
             // The cap in these rows limits no reading; it only sets how long the old file is that
             // the save has to replace, 65,537 bytes here.
             return with({WIDEEDIT_PATH, "read", "-o", "n.cfw", "--port", cradle, "--no-register"});
         },
         refused_save(3)},
        {"wideedit register export ROW -o FILE", "n.cfw", 64 * 1024,
         [register_file](const std::string&) {
             return with(
                 {WIDEEDIT_PATH, "register", "--register", register_file, "export", "1", "-o", "n.cfw"});
         },
         refused_save(3)},
        {"wideedit program --orders ... --report FILE", "report.csv", 64 * 1024,
         [order](const std::string&) {
             // The report is the planted name; the orders file is given by its full path outside
             // the folder. With "--check" and no port the row needs no cradle.
             return with({WIDEEDIT_PATH, "program", "--orders", order, "--check", "--no-register", "--report",
                          "report.csv", golden_wide});
         },
         refused_save(3)},
        {"wideedit --trace FILE",
         "trace.log",
         64 * 1024,
         [](const std::string&) {
             // Stricter than the saves above: any link is refused, even one of the user's own,
             // such as the dangling one.
             return with({WIDEEDIT_PATH, "--trace", "trace.log", "show", golden_wide});
         },
         {{{2, "trace.log: not a regular file"},
           {2, "trace.log: a symbolic link"},
           {2, "trace.log: not a regular file"},
           {2, "trace.log: a symbolic link"},
           {2, "trace.log: a symbolic link"},
           {2, "trace.log: a symbolic link"},
           {0, ""},
           {0, ""}}}},
        {"pagersim --state FILE",
         "state.json",
         64 * 1024,
         [](const std::string& f) {
             // With a usable state file the simulator runs on until it is stopped, so the last two
             // kinds expect it to be still running. The row's shorter time limit keeps those two
             // from taking 20 seconds each.
             return with(
                 {PAGERSIM_PATH, "--quiet", "--fresh", "--state", "state.json", "--link", f + "/cradle"});
         },
         {{{1, "not a regular file"},
           {1, "a symbolic link to something not a regular file"},
           {1, "a folder"},
           {1, "a symbolic link to a missing file"},
           {1, "a symbolic link of another user"},
           {1, "a symbolic link of another user"},
           running,
           running}},
         2s},
        {"pagermenu --init of a hand-over file",
         "KESTRAN.EXE",
         64 * 1024,
         [](const std::string& f) {
             // None of the eight may be replaced, not even an empty file of the user's own: a file
             // the program did not make itself is left alone, and the status says so.
             return with({PAGERMENU_PATH, "--init", f});
         },
         {{{1, "KESTRAN.EXE: not made by pagermenu, left as it is"},
           {1, "KESTRAN.EXE: a symbolic link, left as it is"},
           {1, "KESTRAN.EXE: not made by pagermenu, left as it is"},
           {1, "KESTRAN.EXE: a symbolic link, left as it is"},
           {1, "KESTRAN.EXE: a symbolic link, left as it is"},
           {1, "KESTRAN.EXE: a symbolic link, left as it is"},
           {1, "KESTRAN.EXE: not made by pagermenu, left as it is"},
           {1, "KESTRAN.EXE: not made by pagermenu, left as it is"}}}},
        {"pagermenu --init of the settings file",
         "zendomar.sys",
         64 * 1024,
         [](const std::string& f) {
             // What is already there is kept and counts as success. The dangling link is the
             // exception: there is no file to keep, and none may be made through the link.
             return with({PAGERMENU_PATH, "--init", f});
         },
         {{{0, "zendomar.sys: kept as it is"},
           {0, "zendomar.sys: kept as it is"},
           {0, "zendomar.sys: kept as it is"},
           {1, "zendomar.sys: could not be made"},
           {0, "zendomar.sys: kept as it is"},
           {0, "zendomar.sys: kept as it is"},
           {0, "zendomar.sys: kept as it is"},
           {0, "zendomar.sys: kept as it is"}}}},
    };
    run_rows(rows);
}

// The full-screen saves: pagersetup names the file a link of the user's own
// leads to, and keeps its mode; a link another user planted is refused by
// pagersetup and by the editor's F4 in file mode, and nothing outside the
// folder changes.
TEST_F(HostileFiles, TheFullScreenSavesRefuseAPlantedLink) {
    // First the allowed case, which does not need root: link and target both belong to the user
    // who runs the test.
    const std::string own = dir_.path() + "/own";
    fs::create_directory(own);
    put(own + "/site.sys", "");
    ::chmod((own + "/site.sys").c_str(), 0640);
    fs::create_symlink(own + "/site.sys", own + "/zendomar.sys");
    {
        e2e::Launch launch;
        launch.argv = {PAGERSETUP_PATH};
        launch.working_dir = own;
        e2e::TmuxTerminal t(launch);
        ASSERT_TRUE(t.wait_for_text("VERSION TEXT:")) << t.dump();
        t.press(e2e::Key::Enter);
        t.press(e2e::Key::F4);
        // The save must stop and ask, because the file that will change has another name than the
        // one the user knows; "y" goes on with it.
        ASSERT_TRUE(t.wait_for_text("zendomar.sys is a link to the file")) << t.dump();
        EXPECT_TRUE(t.screen().contains("site.sys")) << t.dump();
        t.type("y");
        ASSERT_TRUE(t.wait_for_text("Saved to the settings file.")) << t.dump();
    }
    // The save must go to the file behind the link. Writing a new file over the name would leave
    // the settings in two places.
    EXPECT_TRUE(fs::is_symlink(own + "/zendomar.sys"));
    EXPECT_NE(e2e::read_file(own + "/site.sys").find("4.70"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((own + "/site.sys").c_str(), &st), 0);
    // The mode set above is unusual on purpose: 0640 shows that the file kept its own mode and did
    // not get a default one.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // The part above has already been checked at this point; what follows needs a link with
    // another owner.
    if (!root_) GTEST_SKIP() << "only root can plant a link as another user";
    const std::map<std::string, FileState> before = snapshot(outside_);
    {
        e2e::Launch launch;
        launch.argv = {PAGERSETUP_PATH};
        // The cap is not used for a link, so 0 will do.
        launch.working_dir = folder_with(theirs, "zendomar.sys", 0);
        e2e::TmuxTerminal t(launch);
        ASSERT_TRUE(t.wait_for_text("VERSION TEXT:")) << t.dump();
        t.press(e2e::Key::Enter);
        t.press(e2e::Key::F4);
        ASSERT_TRUE(t.wait_for_text("a symbolic link of another user")) << t.dump();
        // The reason alone is not enough: the screen must also say that nothing was saved.
        EXPECT_TRUE(t.screen().contains("Not saved:")) << t.dump();
    }
    {
        e2e::Launch launch;
        launch.argv = {WIDEEDIT_PATH, "1", "97"};  // file mode
        launch.working_dir = folder_with(theirs, "n.cfw", 0);
        e2e::TmuxTerminal t(launch);
        ASSERT_TRUE(t.wait_for_text("Press Return to Continue:")) << t.dump();
        t.press(e2e::Key::Enter);
        // Waits for the form itself at its place on the screen, so that F4 is not pressed before
        // the editor is ready for it.
        ASSERT_TRUE(t.wait_for_text_at(3, 5, "ADDRESS 1 - ")) << t.dump();
        t.press(e2e::Key::F4);
        ASSERT_TRUE(t.wait_for_text("Enter File Name")) << t.dump();
        // Typed without an extension, while the planted link is n.cfw; the refusal expected below
        // depends on the editor arriving at that name.
        t.type("n");
        t.press(e2e::Key::Enter);
        ASSERT_TRUE(t.wait_for_text("Please Press <Return> to Continue")) << t.dump();
        t.press(e2e::Key::Enter);
        // The message comes only after the prompt before it has been answered, hence the extra
        // Enter.
        ASSERT_TRUE(t.wait_for_text("File Not Written")) << t.dump();
    }
    EXPECT_EQ(snapshot(outside_), before) << "a file outside the folder changed";
}

// The hand-over scripts anyone may run, less what the umask takes away.
TEST_F(HostileFiles, HandOverScriptsTakeTheUmask) {
    const std::string folder = dir_.path() + "/menu";
    e2e::CommandSetup setup;
    // The umask belongs to the whole process and is inherited by the program started next. It is
    // put back straight after the run, before any assertion can leave the test.
    const mode_t before = ::umask(027);
    const e2e::CommandRun r = e2e::run_command({PAGERMENU_PATH, "--init", folder}, setup);
    ::umask(before);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    struct stat st {};
    ASSERT_EQ(::stat((folder + "/KESTRAN.EXE").c_str(), &st), 0);
    // 0777 less 027 is 0750: the group may run the script but not write to it, and others get
    // nothing.
    EXPECT_EQ(st.st_mode & 0777, 0750u);
}

}  // namespace
