// Reading and programming the virtual pager from wideedit in a real terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tmux_terminal.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Programming one pager takes six 2,000 ms pauses.
constexpr auto programming_time = 40s;

// The virtual pager in its cradle, for the length of one test.
class VirtualPager {
public:
    explicit VirtualPager(const fs::path& dir) : cradle_((dir / "cradle").string())
    {
        state_ = (dir / "pager-state.json").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            const std::string program = PAGERSIM_PATH;
            ::execl(program.c_str(), program.c_str(), "--link", cradle_.c_str(), "--state",
                    state_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 500 && !fs::exists(cradle_); ++i) std::this_thread::sleep_for(10ms);
    }
    ~VirtualPager()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    VirtualPager(const VirtualPager&) = delete;
    VirtualPager& operator=(const VirtualPager&) = delete;

    bool ready() const { return fs::exists(cradle_); }
    const std::string& cradle() const { return cradle_; }

private:
    std::string cradle_, state_;
    pid_t pid_ = -1;
};

class ScratchDir {
public:
    ScratchDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "workflow_e2e_XXXXXX").string();
        if (::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class WorkflowE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(pager.ready()) << "pagersim did not put its cradle in place";
        e2e::Launch launch;
        launch.argv = {WIDEEDIT_PATH, "--port", pager.cradle(), "0", "100"};
        launch.working_dir = dir.path();
        term = std::make_unique<e2e::TmuxTerminal>(launch);
        // Without a settings file the editor says so first; then the defaults notice.
        ASSERT_TRUE(term->wait_for_text("Press Return to Continue:")) << term->dump();
        term->press(e2e::Key::Enter);
        ASSERT_TRUE(term->wait_until([](const e2e::Screen& s) {
            return s.contains("ZUV PAGER CODE PROGRAMMER") && !s.contains("Factory Defaults");
        })) << term->dump();
    }

    // The dialogue's own window starts at screen column 9, row 6.
    std::string window_text(int x, int y, int len) { return term->screen().text(8 + x, 5 + y, len); }

    void start_dialogue(e2e::Key key)
    {
        term->press(key);
        ASSERT_TRUE(term->wait_for_text("Continue with Read/Write??")) << term->dump();
        term->type("y");
        ASSERT_TRUE(term->wait_for_text("Please Press <Return> to Continue")) << term->dump();
        term->press(e2e::Key::Enter);
    }

    void wait_for_the_end()
    {
        ASSERT_TRUE(term->wait_for_text("Please Press Any Key to Continue", programming_time))
            << term->dump();
    }

    ScratchDir dir;
    VirtualPager pager{dir.path()};
    std::unique_ptr<e2e::TmuxTerminal> term;
};

TEST_F(WorkflowE2E, ReadsTheVirtualPager)
{
    start_dialogue(e2e::Key::F3);
    wait_for_the_end();
    EXPECT_EQ(window_text(10, 7, 46), "Entering Pager Command mode....     Successful") << term->dump();
    EXPECT_EQ(window_text(36, 9, 20), "          Successful") << term->dump();
    EXPECT_EQ(window_text(10, 10, 33), "Reading Pre-Programmed Message 12") << term->dump();
    EXPECT_EQ(window_text(46, 10, 10), "Successful") << term->dump();
    term->press(e2e::Key::Enter);
    ASSERT_TRUE(term->wait_until([](const e2e::Screen& s) { return !s.contains("Reading Pager"); }))
        << term->dump();
}

TEST_F(WorkflowE2E, ProgramsOnePager)
{
    start_dialogue(e2e::Key::F4);
    ASSERT_TRUE(term->wait_for_text("Number of Pagers? -")) << term->dump();
    term->type("1");
    term->press(e2e::Key::Enter);
    ASSERT_TRUE(term->wait_for_text("Current Group Password?:")) << term->dump();
    term->press(e2e::Key::Enter);
    term->press(e2e::Key::Enter);
    ASSERT_TRUE(term->wait_for_text("Everything Correct? :")) << term->dump();
    term->type("Y");
    ASSERT_TRUE(term->wait_for_text("Any Key-Program Pager 1 <ESC-Abort>")) << term->dump();
    term->press(e2e::Key::Space);
    wait_for_the_end();
    for (int row = 8; row <= 12; ++row)
        EXPECT_EQ(window_text(50, row, 8), "  Passed") << "row " << row << "\n" << term->dump();
    term->press(e2e::Key::Enter);
}

TEST_F(WorkflowE2E, BatchOfThreeAdvancesTheAddress)
{
    start_dialogue(e2e::Key::F4);
    ASSERT_TRUE(term->wait_for_text("Number of Pagers? -")) << term->dump();
    term->type("3");
    term->press(e2e::Key::Enter);
    ASSERT_TRUE(term->wait_for_text("Increment Value(0,1,8)? - 1")) << term->dump();
    term->type("1");
    term->press(e2e::Key::Enter);
    term->press(e2e::Key::Enter);
    ASSERT_TRUE(term->wait_for_text("Rpt")) << term->dump();
    term->type("N");  // address 1 (the factory 8) advances; the others are empty
    ASSERT_TRUE(term->wait_for_text("Everything Correct? :")) << term->dump();
    term->type("Y");
    for (int n = 1; n <= 3; ++n) {
        const std::string prompt = "Any Key-Program Pager " + std::to_string(n) + " <ESC-Abort>";
        ASSERT_TRUE(term->wait_for_text(prompt, programming_time)) << term->dump();
        term->press(e2e::Key::Space);
        ASSERT_TRUE(term->wait_until([&](const e2e::Screen& s) {
            return s.text(8 + 44, 5 + 6, 1) == std::to_string(n);
        })) << term->dump();
        char expected[8];
        std::snprintf(expected, sizeof expected, "%07d", 7 + n);
        EXPECT_EQ(window_text(13, 8, 7), expected) << term->dump();
    }
    wait_for_the_end();
    term->press(e2e::Key::Enter);
}

}  // namespace
