// wideedit ended by SIGTERM, SIGHUP or SIGINT in a real terminal: at a form
// page, in the middle of reading and of programming the virtual pager, and
// at the overwrite question of a configuration file save. Every time the
// program ends with 128 + the signal, the terminal is handed back in its
// normal modes (checked with stty right after, in the same terminal), and
// no configuration file is left half-written or beside a temporary file.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e_support.h"
#include "tmux_terminal.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using e2e::eventually;
using e2e::read_file;

// The process whose parent is `parent`, or 0.
int child_of(int parent) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const std::size_t close = line.rfind(')');
        char state = 0;
        int ppid = 0;
        if (close != std::string::npos &&
            std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
            return std::atoi(name.c_str());
    }
    return 0;
}

// Is `mode` listed as on (without a leading '-') in the output of stty -a?
bool mode_on(const std::string& stty_output, const std::string& mode) {
    std::istringstream words(stty_output);
    std::string word;
    while (words >> word)
        if (word == mode) return true;
    return false;
}

// wideedit in tmux under a small shell that, once the editor has ended,
// records its exit status and the terminal's modes in the working directory.
class SignalsE2E : public ::testing::TestWithParam<int> {
protected:
    // Up to the first screen: the notice that no settings file was found.
    void launch(const std::vector<std::string>& args) {
        ASSERT_FALSE(dir_.path().empty());
        e2e::Launch launch;
        // The shell keeps running when the terminal's Ctrl-C reaches it too.
        launch.argv = {"/bin/sh", "-c",
                       "trap true INT TERM HUP; \"$0\" \"$@\"; echo $? > editor-status; stty -a > modes.txt",
                       WIDEEDIT_PATH};
        launch.argv.insert(launch.argv.end(), args.begin(), args.end());
        launch.working_dir = dir_.path();
        term_ = std::make_unique<e2e::TmuxTerminal>(launch);
        ASSERT_TRUE(term_->wait_for_text("Press Return to Continue:")) << term_->dump();
    }
    // Up to page 1 of the editor.
    void start(const std::vector<std::string>& args) {
        launch(args);
        term_->press(e2e::Key::Enter);
        // Page 1: "E1" in pager mode, "C1" in file mode.
        ASSERT_TRUE(term_->wait_until([](const e2e::Screen& s) { return s.text(4, 2, 2) == "1 "; }))
            << term_->dump();
        // The editor may still show its opening notice on page 1.
        if (term_->screen().contains("Press Return to Continue")) term_->press(e2e::Key::Enter);
    }
    void start_with_pager(bool line_speed, std::vector<std::string> faults = {}) {
        if (line_speed) faults.push_back("--line-speed");
        pager_ = std::make_unique<e2e::VirtualPager>(PAGERSIM_PATH, dir_.path(), faults);
        ASSERT_TRUE(pager_->ready()) << "pagersim did not put its cradle in place";
        start({"--port", pager_->cradle(), "--trace", trace_path(), "0", "97"});
    }

    // The editor runs below the shell of the pane's command.
    int editor_pid() {
        int editor = 0;
        eventually([&] { return (editor = child_of(term_->pid())) > 0; });
        return editor;
    }
    void interrupt() {
        const int editor = editor_pid();
        ASSERT_GT(editor, 0) << "no editor process";
        ::kill(editor, GetParam());
    }

    // The editor is gone soon after `since` (a signal or the terminal
    // closed): it does not finish what it was waiting for first. The bound
    // is generous; the time taken is recorded with the test's result.
    void expect_gone_soon(std::chrono::steady_clock::time_point since) {
        const fs::path status = fs::path(dir_.path()) / "editor-status";
        const bool gone = eventually([&] { return !read_file(status).empty(); }, 3s);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since);
        RecordProperty("ms_to_end", std::to_string(took.count()));
        EXPECT_TRUE(gone) << "the editor was still running " << took.count() << " ms later";
    }
    void interrupt_and_expect_gone_soon() {
        const auto since = std::chrono::steady_clock::now();
        interrupt();
        expect_gone_soon(since);
    }

    // The editor ended with 128 + signal and gave the terminal back.
    void expect_clean_end() {
        const fs::path status = fs::path(dir_.path()) / "editor-status";
        const fs::path modes_file = fs::path(dir_.path()) / "modes.txt";
        ASSERT_TRUE(eventually([&] { return !read_file(modes_file).empty(); }))
            << "the editor did not end:" << term_->dump();
        EXPECT_EQ(std::atoi(read_file(status).c_str()), 128 + GetParam());
        const std::string modes = read_file(modes_file);
        for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost", "onlcr"})
            EXPECT_TRUE(mode_on(modes, mode)) << mode << " is off:\n" << modes;
    }

    // The protocol trace tells how far the dialogue has come (the screen
    // shows its progress lines only at the next key wait or delay).
    std::string trace_path() const { return dir_.path() + "/line.trace"; }
    std::string trace() const { return read_file(trace_path()); }
    std::string trace_after(const std::string& note) const {
        const std::string t = trace();
        const std::size_t at = t.find("-- " + note);
        return at == std::string::npos ? std::string() : t.substr(at);
    }
    static long received_line_ends(const std::string& trace_part) {
        long n = 0;
        for (std::size_t at = trace_part.find("<- 0D"); at != std::string::npos;
             at = trace_part.find("<- 0D", at + 1))
            ++n;
        return n;
    }

    // The line has been silent for `quiet` although the trace is on: no
    // exchange is going on (the editor pauses, or waits on a silent pager).
    bool line_quiet_for(std::chrono::milliseconds quiet) const {
        std::string before = trace();
        const auto since = std::chrono::steady_clock::now();
        return eventually(
            [&] {
                const std::string now = trace();
                if (now != before) {
                    before = now;
                    return false;
                }
                return std::chrono::steady_clock::now() - since >= quiet;
            },
            30s);
    }

    // F4 in pager mode up to the first pager's programming: one pager, no
    // group password.
    void program_one_pager() {
        open_pager_dialogue(e2e::Key::F4);
        ASSERT_TRUE(term_->wait_for_text("Number of Pagers?")) << term_->dump();
        term_->press(e2e::Key::Enter, 3);
        ASSERT_TRUE(term_->wait_for_text("Everything Correct?")) << term_->dump();
        term_->type("y");
        ASSERT_TRUE(term_->wait_for_text("Any Key-Program Pager 1")) << term_->dump();
        term_->press(e2e::Key::Enter);
    }

    // F3 or F4 in pager mode, through cautions 3 and 6, into the dialogue.
    void open_pager_dialogue(e2e::Key key) {
        term_->press(key);
        ASSERT_TRUE(term_->wait_for_text("Continue with Read/Write??")) << term_->dump();
        term_->type("y");
        ASSERT_TRUE(term_->wait_for_text("Please Press <Return> to Continue")) << term_->dump();
        term_->press(e2e::Key::Enter);
    }

    // File mode, an earlier configuration file in place, F4 up to the
    // question whether to overwrite it.
    void save_up_to_the_overwrite_question() {
        std::ofstream(saved_file(), std::ios::binary) << earlier_file;
        start({"1", "97"});
        term_->press(e2e::Key::F4);
        ASSERT_TRUE(term_->wait_for_text("Enter File Name")) << term_->dump();
        term_->press(e2e::Key::Enter);  // the default name
        ASSERT_TRUE(term_->wait_for_text("Overwrite Existing File?")) << term_->dump();
    }
    fs::path saved_file() const { return fs::path(dir_.path()) / "convx.cfw"; }
    static constexpr char earlier_file[] = "an earlier configuration\r\n";

    std::vector<std::string> temporary_files() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            if (entry.path().extension() == ".tmp") found.push_back(entry.path().filename().string());
        return found;
    }

    e2e::ScratchDir dir_{"signals_e2e"};
    std::unique_ptr<e2e::VirtualPager> pager_;
    std::unique_ptr<e2e::TmuxTerminal> term_;
};

TEST_P(SignalsE2E, AtTheFirstNotice) {
    launch({"0", "97"});
    interrupt();
    expect_clean_end();
}

TEST_P(SignalsE2E, AtTheModelMenu) {
    launch({"0", "5"});  // no model of this program: the menu asks
    term_->press(e2e::Key::Enter);
    ASSERT_TRUE(term_->wait_for_text("Enter Selection:")) << term_->dump();
    interrupt();
    expect_clean_end();
}

TEST_P(SignalsE2E, AtAFormPage) {
    start({"0", "97"});
    ASSERT_TRUE(term_->wait_for_text_at(3, 5, "ADDRESS 1 - ")) << term_->dump();
    interrupt();
    expect_clean_end();
}

TEST_P(SignalsE2E, WhileReadingThePager) {
    start_with_pager(true);
    open_pager_dialogue(e2e::Key::F3);
    // The message memory comes in at line speed: twelve records.
    ASSERT_TRUE(
        eventually([this] { return received_line_ends(trace_after("read message memory")) >= 2; }, 30s))
        << term_->dump();
    interrupt();
    expect_clean_end();
    EXPECT_LT(received_line_ends(trace_after("read message memory")), 12) << "the read was over";
    EXPECT_TRUE(pager_->running());
}

TEST_P(SignalsE2E, WhileProgrammingThePager) {
    start_with_pager(false);
    open_pager_dialogue(e2e::Key::F4);
    ASSERT_TRUE(term_->wait_for_text("Number of Pagers?")) << term_->dump();
    term_->press(e2e::Key::Enter);  // one pager
    ASSERT_TRUE(term_->wait_for_text("Current Group Password?:")) << term_->dump();
    term_->press(e2e::Key::Enter);  // no group password, twice
    term_->press(e2e::Key::Enter);
    ASSERT_TRUE(term_->wait_for_text("Everything Correct?")) << term_->dump();
    term_->type("y");
    ASSERT_TRUE(term_->wait_for_text("Any Key-Program Pager 1")) << term_->dump();
    term_->press(e2e::Key::Enter);
    // Between the steps of a programming, after the message memory went out.
    ASSERT_TRUE(eventually([this] { return !trace_after("write message memory").empty(); }, 60s))
        << term_->dump();
    interrupt();
    expect_clean_end();
    EXPECT_EQ(trace_after("write clock record"), "") << "the programming was over";
    EXPECT_TRUE(pager_->running());
}

// The overwrite question of a save: the file that was there stays as it was.
TEST_P(SignalsE2E, AtTheOverwriteQuestionOfASave) {
    save_up_to_the_overwrite_question();
    interrupt();
    expect_clean_end();
    EXPECT_EQ(read_file(saved_file()), earlier_file);
    EXPECT_EQ(temporary_files(), std::vector<std::string>{});
}

// A signal right behind the Y that lets the save go ahead: the file is the
// old one or the whole new one, never a part of it.
TEST_P(SignalsE2E, RightAfterASaveWasConfirmed) {
    save_up_to_the_overwrite_question();
    const int editor = editor_pid();
    ASSERT_GT(editor, 0) << "no editor process";
    term_->type("y");
    ::kill(editor, GetParam());
    expect_clean_end();
    const std::string after = read_file(saved_file());
    if (after != earlier_file) {
        ASSERT_GE(after.size(), 2U);
        EXPECT_EQ(after.substr(after.size() - 2), "-1") << after;
        EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 20) << after;
    }
    EXPECT_EQ(temporary_files(), std::vector<std::string>{});
}

// F2, 2 and the name of a file that never ends: the editor refuses it at
// once, so the signal finds it at the error box.
TEST_P(SignalsE2E, WhileANeverEndingFileIsOpened) {
    fs::create_symlink("/dev/zero", fs::path(dir_.path()) / "zero.cfw");
    start({"1", "97"});
    term_->press(e2e::Key::F2);
    ASSERT_TRUE(term_->wait_for_text("Enter Selection:")) << term_->dump();
    term_->type("2");
    ASSERT_TRUE(term_->wait_for_text("Enter File Name")) << term_->dump();
    term_->type("zero");
    term_->press(e2e::Key::Enter);
    interrupt_and_expect_gone_soon();
    expect_clean_end();
}

// A pager that answers nothing: before the entry (every STX unanswered) and
// in the middle of a read (silent once the system data is read). The signal
// cuts the wait for the pager short.
TEST_P(SignalsE2E, WhileAReadWaitsForASilentLine) {
    for (const char* fault : {"--silent-stx", "--silent-after"}) {
        SCOPED_TRACE(fault);
        start_with_pager(false, {fault, std::string(fault) == "--silent-stx" ? "1000000" : "4"});
        open_pager_dialogue(e2e::Key::F3);
        ASSERT_TRUE(
            eventually([this] { return trace().find("<- (nothing within") != std::string::npos; }, 30s))
            << term_->dump() << trace();
        interrupt_and_expect_gone_soon();
        expect_clean_end();
        term_.reset();
        pager_.reset();
        fs::remove(fs::path(dir_.path()) / "editor-status");
        fs::remove(fs::path(dir_.path()) / "modes.txt");
        fs::remove(trace_path());
    }
}

// Between the system data and the message memory the editor pauses two
// seconds; the signal does not wait for the pause to end.
TEST_P(SignalsE2E, DuringAProgrammingPause) {
    start_with_pager(false);
    program_one_pager();
    ASSERT_TRUE(eventually([this] { return !trace_after("write system data").empty(); }, 60s))
        << term_->dump();
    ASSERT_TRUE(line_quiet_for(300ms)) << term_->dump();
    ASSERT_EQ(trace_after("write message memory"), "") << "the pause was over";
    interrupt_and_expect_gone_soon();
    expect_clean_end();
    EXPECT_EQ(trace_after("write message memory"), "");
}

std::string signal_name(const ::testing::TestParamInfo<int>& info) {
    switch (info.param) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return std::to_string(info.param);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalsE2E, ::testing::Values(SIGTERM, SIGHUP, SIGINT), signal_name);

// Ctrl-C typed in the terminal reaches the editor as SIGINT and ends it the same way.
class CtrlCE2E : public SignalsE2E {};

TEST_P(CtrlCE2E, TypedAtAFormPage) {
    start({"0", "97"});
    ASSERT_TRUE(term_->wait_for_text_at(3, 5, "ADDRESS 1 - ")) << term_->dump();
    term_->press(e2e::Key::CtrlC);
    expect_clean_end();
}

INSTANTIATE_TEST_SUITE_P(SignalsFromKeyboard, CtrlCE2E, ::testing::Values(SIGINT), signal_name);

// The terminal itself goes away (the user closes the window) at the
// overwrite question and in the middle of programming. The shell of the
// terminal keeps running here and passes no hang-up on, so the editor learns
// of it from the terminal: at once at a question, at the next key wait while
// it programs (the pager in the cradle is finished first). It ends either
// way, and the file is as it was.
class TerminalClosedE2E : public SignalsE2E {
protected:
    void close_terminal_and_expect_end(std::chrono::milliseconds timeout) {
        ASSERT_GT(editor_pid(), 0) << "no editor process";
        term_->hang_up();
        const fs::path status = fs::path(dir_.path()) / "editor-status";
        ASSERT_TRUE(eventually([&] { return !read_file(status).empty(); }, timeout))
            << "the editor did not end";
        EXPECT_EQ(std::atoi(read_file(status).c_str()), 128 + SIGHUP);
    }
};

TEST_P(TerminalClosedE2E, AtTheOverwriteQuestionOfASave) {
    save_up_to_the_overwrite_question();
    close_terminal_and_expect_end(e2e::default_timeout);
    EXPECT_EQ(read_file(saved_file()), earlier_file);
    EXPECT_EQ(temporary_files(), std::vector<std::string>{});
}

TEST_P(TerminalClosedE2E, WhileProgrammingThePager) {
    start_with_pager(false);
    open_pager_dialogue(e2e::Key::F4);
    ASSERT_TRUE(term_->wait_for_text("Number of Pagers?")) << term_->dump();
    term_->press(e2e::Key::Enter, 3);  // one pager, no group password
    ASSERT_TRUE(term_->wait_for_text("Everything Correct?")) << term_->dump();
    term_->type("y");
    ASSERT_TRUE(term_->wait_for_text("Any Key-Program Pager 1")) << term_->dump();
    term_->press(e2e::Key::Enter);
    ASSERT_TRUE(eventually([this] { return !trace_after("write system data").empty(); }, 60s))
        << term_->dump();
    close_terminal_and_expect_end(60s);
    EXPECT_TRUE(pager_->running());
}

// The terminal goes away while the editor waits on a pager that never
// answers, and during a programming pause: the editor notices at once, not
// at its next key wait.
TEST_P(TerminalClosedE2E, WhileWaitingForASilentPager) {
    start_with_pager(false, {"--silent-stx", "1000000"});
    open_pager_dialogue(e2e::Key::F3);
    ASSERT_TRUE(eventually([this] { return trace().find("<- (nothing within") != std::string::npos; }, 30s))
        << term_->dump();
    ASSERT_GT(editor_pid(), 0) << "no editor process";
    const auto since = std::chrono::steady_clock::now();
    term_->hang_up();
    expect_gone_soon(since);
    EXPECT_EQ(std::atoi(read_file(fs::path(dir_.path()) / "editor-status").c_str()), 128 + SIGHUP);
}

TEST_P(TerminalClosedE2E, DuringAProgrammingPause) {
    start_with_pager(false);
    program_one_pager();
    ASSERT_TRUE(eventually([this] { return !trace_after("write system data").empty(); }, 60s))
        << term_->dump();
    ASSERT_TRUE(line_quiet_for(300ms)) << term_->dump();
    ASSERT_GT(editor_pid(), 0) << "no editor process";
    const auto since = std::chrono::steady_clock::now();
    term_->hang_up();
    expect_gone_soon(since);
    EXPECT_EQ(std::atoi(read_file(fs::path(dir_.path()) / "editor-status").c_str()), 128 + SIGHUP);
    EXPECT_EQ(trace_after("write message memory"), "") << "the programming went on";
}

INSTANTIATE_TEST_SUITE_P(SignalsFromTheTerminal, TerminalClosedE2E, ::testing::Values(SIGHUP), signal_name);

}  // namespace
