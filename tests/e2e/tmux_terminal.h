// End-to-end harness: runs a program in a real terminal (tmux) and drives it.
//
// TmuxTerminal starts one program in a detached tmux session of exactly
// 80 x 25 cells (no status line), on a tmux server of its own (a socket in a
// fresh temporary directory), so tests never touch a user's tmux and can run
// in parallel. The destructor kills that server and removes the directory.
//
//   e2e::Launch launch;
//   launch.argv = {WIDEEDIT_PATH, "0", "100"};      // argv[0]: the program's path
//   launch.env = {{"SOME_VAR", "value"}};            // extra variables
//   e2e::TmuxTerminal t(launch);                     // throws if tmux cannot start
//   ASSERT_TRUE(t.wait_for_text("ZUV PAGER")) << t.dump();
//   t.press(e2e::Key::F1);
//   t.type("1234");
//   ASSERT_TRUE(t.wait_for_text_at(3, 5, "Help")) << t.dump();
//   EXPECT_EQ(t.cell(1, 1).ch, U'\u2554');           // read cells with colours
//   t.press(e2e::Key::Esc);
//   ASSERT_TRUE(t.wait_for_exit());
//   EXPECT_EQ(t.exit_status(), 0);
//
// The program runs under /bin/sh (which waits for it and records its exit
// status) with a clean environment: only TERM (tmux-256color, or
// screen-256color when that terminfo is missing), LANG=C.UTF-8, HOME (the
// working directory), PATH=/usr/bin:/bin, the sanitizer options of the test
// process (ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS) and Launch::env. Its
// working directory is Launch::working_dir, or, when that is empty, a fresh
// empty directory that work_dir() names and the destructor removes.
//
// Waiting is always bounded: wait_* poll the screen every 20 ms until the
// deadline (default_timeout unless given) and return false on time-out, so
// a test reports the screen (dump()) instead of hanging. Nothing here sleeps
// for a fixed time. Positions are 1-based (column, row), as on the console.
//
// Build a test with pager_e2e_test() in a tests/e2e/<name>.cmake part file:
//   pager_e2e_test(<name> SOURCES x_test.cpp PROGRAMS wideedit pagersim)
// Each program target is built first, and its path reaches the test as the
// macro <TARGET>_PATH (WIDEEDIT_PATH, PAGERSIM_PATH, ...).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds default_timeout = 15s;

struct Launch {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::string working_dir;        // empty: a fresh temporary directory
    std::vector<std::pair<std::string, std::string>> env;
    int columns = 80;
    int rows = 25;
};

// Keys as a terminal user presses them.
enum class Key {
    Enter,
    Esc,
    Tab,
    Backspace,
    Space,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    CtrlC,
};

// Colour numbers as the terminal shows them: -1 the terminal's default,
// 0-7 the normal colours (0 black, 1 red, 2 green, 3 yellow, 4 blue,
// 5 magenta, 6 cyan, 7 white), 8-15 their bright forms, 16-255 the rest of
// the palette, and rgb_colour(r, g, b) for direct colours.
constexpr int rgb_colour(int r, int g, int b) { return 0x1000000 | (r << 16) | (g << 8) | b; }

struct Cell {
    char32_t ch = U' ';
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

// One capture of the whole pane.
struct Screen {
    int columns = 0;
    int rows = 0;
    std::vector<Cell> cells;  // row by row

    const Cell& at(int col, int row) const;  // a blank default cell when outside
    std::string line(int row) const;         // the row as UTF-8, padded to the width
    std::string text(int col, int row, int length) const;
    bool contains(std::string_view text) const;
    std::string dump() const;  // all rows, numbered, for failure messages
};

// Parses capture-pane -e output (SGR colour sequences) into cells.
Screen parse_capture(std::string_view captured, int columns, int rows);

std::string utf8(char32_t ch);

class TmuxTerminal {
public:
    explicit TmuxTerminal(const Launch& launch);
    ~TmuxTerminal();
    TmuxTerminal(const TmuxTerminal&) = delete;
    TmuxTerminal& operator=(const TmuxTerminal&) = delete;

    // --- input
    void type(std::string_view text);  // literal characters
    void press(Key key, int times = 1);
    void press_tmux_key(const std::string& name);  // any tmux key name ("M-x", "S-F1")

    // --- output
    Screen screen();  // a fresh capture
    std::string line(int row) { return screen().line(row); }
    Cell cell(int col, int row) { return screen().at(col, row); }
    std::string dump() { return screen().dump(); }

    bool wait_for_text(std::string_view text, std::chrono::milliseconds timeout = default_timeout);
    bool wait_for_text_at(int col, int row, std::string_view text,
                          std::chrono::milliseconds timeout = default_timeout);
    bool wait_until(const std::function<bool(const Screen&)>& ready,
                    std::chrono::milliseconds timeout = default_timeout);

    // --- the program
    bool exited();  // ended, and its exit status is known
    // Exit status once exited: the status, or 128 + signal when a signal ended it.
    std::optional<int> exit_status();
    bool wait_for_exit(std::chrono::milliseconds timeout = default_timeout);
    int pid();                  // the program's process id (0 when unknown)
    void send_signal(int sig);  // to the program

    // Closes the terminal under the program, as closing its window does
    // (the program gets SIGHUP). Afterwards only exited(), exit_status() and
    // wait_for_exit() may be used.
    void hang_up();

    bool bell_rang();                    // has the program rung the terminal's bell?
    void clear_bell();                   // from now on bell_rang() tells of new bells only
    void resize(int columns, int rows);  // the pane's new size
    const std::string& work_dir() const { return work_dir_; }

private:
    std::vector<std::string> tmux_args(std::initializer_list<std::string> args) const;
    std::string tmux(std::initializer_list<std::string> args, bool must_succeed = true);
    std::string pane_format(const std::string& format);

    std::string temp_dir_;  // socket, configuration and (by default) the working directory
    std::string socket_;
    std::string work_dir_;
    std::string status_file_;
    int columns_ = 80;
    int rows_ = 25;
};

// Runs a program to its end without a terminal (stdin from `stdin_path`),
// returning its exit status (128 + signal when a signal ended it) and all it
// wrote to stdout and stderr. Bounded: a program still running after
// `timeout` is killed and reported with status -1.
struct RunResult {
    int status = -1;
    std::string output;
};
RunResult run_without_terminal(const std::vector<std::string>& argv,
                               const std::string& stdin_path = "/dev/null",
                               std::chrono::milliseconds timeout = default_timeout);

}  // namespace e2e
