// wideedit in a real terminal when the system or another program refuses it
// something: a save that a file-size limit stops, a cradle port that another
// program holds. The editor says so in its boxes, keeps running and leaves
// no file half-written; what it holds never goes into a core file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include "e2e_support.h"
#include "tmux_terminal.h"

namespace {

namespace fs = std::filesystem;
using e2e::eventually;
using e2e::read_file;

class RefusalsE2E : public ::testing::Test {
protected:
    // wideedit with `args`, started by a shell that first does `shell_setup`
    // (a limit, say) and sends the editor's standard error to editor-stderr,
    // up to page 1. The editor is the terminal's program (term_->pid()).
    void start(const std::string& shell_setup, const std::vector<std::string>& args) {
        ASSERT_FALSE(dir_.path().empty());
        e2e::Launch launch;
        launch.argv = {"/bin/sh", "-c", shell_setup + "\nexec \"$0\" \"$@\" 2> editor-stderr", WIDEEDIT_PATH};
        launch.argv.insert(launch.argv.end(), args.begin(), args.end());
        launch.working_dir = dir_.path();
        term_ = std::make_unique<e2e::TmuxTerminal>(launch);
        ASSERT_TRUE(term_->wait_for_text("Press Return to Continue:")) << term_->dump();
        term_->press(e2e::Key::Enter);
        ASSERT_TRUE(term_->wait_until([](const e2e::Screen& s) { return s.text(4, 2, 2) == "1 "; }))
            << term_->dump();
        if (term_->screen().contains("Press Return to Continue")) term_->press(e2e::Key::Enter);
    }

    std::string path(const std::string& name) const { return dir_.path() + "/" + name; }
    std::string editor_stderr() const { return read_file(path("editor-stderr")); }

    std::vector<std::string> temporary_files() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            if (entry.path().extension() == ".tmp") found.push_back(entry.path().filename().string());
        return found;
    }

    e2e::ScratchDir dir_{"refusals_e2e"};
    std::unique_ptr<e2e::TmuxTerminal> term_;
};

// Under a file-size limit the write is refused like on a full disk: the part
// says "FAILED", error 14 follows, the old file is whole and the editor goes on.
TEST_F(RefusalsE2E, SaveStoppedByAFileSizeLimitGivesError14) {
    const std::string earlier = "an earlier configuration\r\n";
    std::ofstream(path("convx.cfw"), std::ios::binary) << earlier;
    start("ulimit -f 0", {"1", "97"});
    term_->press(e2e::Key::F4);
    ASSERT_TRUE(term_->wait_for_text("Enter File Name")) << term_->dump();
    term_->press(e2e::Key::Enter);
    ASSERT_TRUE(term_->wait_for_text("Overwrite Existing File?")) << term_->dump();
    term_->type("y");
    // Inside the frame of the file window: its status column is at 58.
    ASSERT_TRUE(term_->wait_for_text("Please Press <Return> to Continue")) << term_->dump();
    EXPECT_EQ(term_->screen().text(58, 14, 8), "FAILED  ") << term_->dump();
    EXPECT_FALSE(term_->screen().contains("Complete")) << term_->dump();
    term_->press(e2e::Key::Enter);
    ASSERT_TRUE(term_->wait_for_text("File Not Written")) << term_->dump();
    EXPECT_FALSE(term_->exited());
    EXPECT_EQ(read_file(path("convx.cfw")), earlier);
    EXPECT_EQ(temporary_files(), std::vector<std::string>{});
}

// Another program holds the cradle's port (an advisory lock, which holds
// against root too): error 11, and once the terminal is back the reason in
// words on standard error; the trace says so as well. The other program's
// line is never touched.
TEST_F(RefusalsE2E, PortHeldByAnotherProgramGivesError11AndTheReason) {
    e2e::VirtualPager pager(PAGERSIM_PATH, dir_.path());
    ASSERT_TRUE(pager.ready());
    const int holder = ::open(pager.cradle().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    start("", {"--port", pager.cradle(), "--trace", path("line.trace"), "0", "97"});
    term_->press(e2e::Key::F3);
    ASSERT_TRUE(term_->wait_for_text("Continue with Read/Write??")) << term_->dump();
    term_->type("y");
    ASSERT_TRUE(term_->wait_for_text("Com Port 1 Not Responding!")) << term_->dump();
    term_->press(e2e::Key::Enter);
    ASSERT_TRUE(term_->wait_until([](const e2e::Screen& s) { return !s.contains("Com Port 1"); }))
        << term_->dump();
    EXPECT_EQ(editor_stderr(), "") << "nothing on the terminal while the editor has it";
    term_->press(e2e::Key::Esc);
    ASSERT_TRUE(term_->wait_for_text("Quit Editing")) << term_->dump();
    term_->type("y");
    ASSERT_TRUE(term_->wait_for_exit()) << term_->dump();
    const std::string reason = pager.cradle() + " is in use by another program";
    EXPECT_EQ(editor_stderr(), "wideedit: port not ready: " + reason + "\n");
    EXPECT_NE(read_file(path("line.trace")).find(reason), std::string::npos);
    EXPECT_EQ(pager.state().at("received").size(), 0u) << "the pager was reached";
    ::close(holder);
}

// The soft limit of core files of a running process, as /proc shows it.
std::string core_limit_of(int pid) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(limits, line)) {
        if (line.rfind("Max core file size", 0) != 0) continue;
        std::istringstream words(line.substr(std::string("Max core file size").size()));
        std::string soft;
        words >> soft;
        return soft;
    }
    return "not found";
}

// A crash must not write the passwords the editor holds (the supervisor
// password, typed pager passwords) or the virtual pager's into a core file:
// both switch core files off, however they were started.
TEST_F(RefusalsE2E, NeitherTheEditorNorTheVirtualPagerWritesACoreFile) {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &before), 0);
    if (before.rlim_max == 0) GTEST_SKIP() << "core files are off for good here";
    rlimit allowed = before;
    allowed.rlim_cur = before.rlim_max;  // what the programs inherit
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &allowed), 0);
    e2e::VirtualPager pager(PAGERSIM_PATH, dir_.path());
    start("", {"--port", pager.cradle(), "0", "97"});
    ::setrlimit(RLIMIT_CORE, &before);
    ASSERT_TRUE(pager.ready());
    EXPECT_EQ(core_limit_of(term_->pid()), "0");
    EXPECT_EQ(core_limit_of(pager.pid()), "0");
    EXPECT_NE(core_limit_of(::getpid()), "not found");
}

}  // namespace
