/*
 * Runs the tmux client as a short-lived child process for each action and parses what it prints
 * into cells. The constructor writes a configuration, starts a private server through its own
 * socket and launches the program under a shell that leaves the exit status in a file. Input goes
 * out through send-keys, while screens come back through capture-pane and parse_capture, which
 * needs the current size in columns_ and rows_. Exit checks read the status file instead of asking
 * tmux, so they still work once the server is gone.
 */
#include "tmux_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace e2e {
namespace {

// The pause between two polls. A screen poll also runs a tmux process, so its real period is
// longer.
constexpr auto poll_interval = std::chrono::milliseconds(20);
const std::string session = "e2e";

// --- processes -----------------------------------------------------------------

int decode_wait_status(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A program killed by SIGKILL (9) gives 137, the same figure the shell's $? gives in
    // pane_command.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// The environment of the test minus what would make tmux think it is nested.
std::vector<std::string> environment_for_tmux() {
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string_view entry(*e);
        // The "=" belongs to the match, so other variables that begin with the same letters, such
        // as TMUX_TMPDIR, are kept.
        if (entry.starts_with("TMUX=") || entry.starts_with("TMUX_PANE=")) continue;
        env.emplace_back(entry);
    }
    return env;
}

// The pointers borrow the buffers of `strings`, which must outlive the result and stay unchanged.
// The closing null is the end mark that posix_spawnp expects.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Runs argv (argv[0] a path, or a name looked up on PATH), stdin from
// stdin_path, and collects stdout and stderr. Bounded by `timeout`.
RunResult run_process(std::vector<std::string> argv, std::vector<std::string> env,
                      const std::string& stdin_path, std::chrono::milliseconds timeout) {
    RunResult result;
    int fds[2];
    // Close-on-exec keeps these two descriptors out of the started program. The copies that dup2
    // makes for stdout and stderr do not carry the flag, so they survive the exec.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, stdin_path.c_str(), O_RDONLY, 0);
    // Both streams share one pipe, so the output holds them in the order they were written.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    std::vector<char*> args = c_strings(argv);
    std::vector<char*> envp = c_strings(env);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    // The parent's write end is closed right after this: while it stayed open, read would never
    // report the end of the output and each run would last until its timeout.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawnp returns the error number itself, so rc and not errno goes to strerror. The
    // caller gets status -1 with the reason in the output, not an exception.
    if (rc != 0) {
        ::close(fds[0]);
        result.output = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return result;
    }
    // One fixed deadline for the whole run: a program that keeps writing a little at a time cannot
    // extend it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool timed_out = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Less than a full millisecond rounds down to 0 and counts as expired. A negative value
        // must not reach poll, which would take it as "wait without limit".
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        // On a poll time-out the loop goes back to the deadline check, which then ends it.
        if (n <= 0) continue;
        char buf[4096];
        const ssize_t got = ::read(fds[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        // Zero means that no process holds the write end any more, so the output is complete.
        if (got <= 0) break;
        result.output.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    // The kill has to come before waitpid, which would otherwise block until the program ended by
    // itself.
    if (timed_out) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A timed-out run reports -1 instead of the 137 that its SIGKILL would decode to.
    result.status = timed_out ? -1 : decode_wait_status(status);
    return result;
}

// Tries fixed places first. The bare name at the end leaves the search to posix_spawnp, which goes
// through PATH.
std::string tmux_program() {
    for (const char* candidate : {"/usr/bin/tmux", "/usr/local/bin/tmux", "/bin/tmux"})
        if (::access(candidate, X_OK) == 0) return candidate;
    return "tmux";
}

bool terminfo_exists(const std::string& name) {
    // Entries lie in a directory named after their first letter, so "tmux-256color" is looked for
    // as "t/tmux-256color".
    const std::string sub = name.substr(0, 1) + "/" + name;
    for (const char* dir : {"/usr/share/terminfo/", "/lib/terminfo/", "/etc/terminfo/", "/usr/lib/terminfo/"})
        if (std::filesystem::exists(std::string(dir) + sub)) return true;
    return false;
}

// Both the tmux configuration and the program's TERM take their value from here, so the two agree.
std::string terminal_type() { return terminfo_exists("tmux-256color") ? "tmux-256color" : "screen-256color"; }

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string shell_quote(const std::string& s) {
    std::string out = "'";
    for (const char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// The pane's command: the program under a clean, known environment, run by
// a shell that writes its exit status to `status_file` (tmux itself does not
// always learn the status of a pane's process). The shell only waits: the
// signals it catches are back at their defaults in the program.
std::string pane_command(const Launch& launch, const std::string& home, const std::string& status_file) {
    // The trap action must not be empty: that would make the shell ignore the signals, and an
    // ignored signal stays ignored in the programs it starts.
    std::string cmd = "trap true INT HUP TERM QUIT; /usr/bin/env -i";
    auto add = [&cmd](const std::string& name, const std::string& value) {
        cmd += ' ' + shell_quote(name + "=" + value);
    };
    add("TERM", terminal_type());
    add("LANG", "C.UTF-8");
    add("HOME", home);
    add("PATH", "/usr/bin:/bin");
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name); value != nullptr) add(name, value);
    // These come after the fixed variables, so a name repeated in launch.env replaces the value
    // set above.
    for (const auto& [name, value] : launch.env) add(name, value);
    for (const std::string& a : launch.argv) cmd += ' ' + shell_quote(a);
    const std::string part = shell_quote(status_file + ".part");
    // $? has to be read straight after the program. The status goes to a side file first and is
    // then renamed within the same directory, so exit_status() never sees a file that exists but
    // is still empty.
    cmd += "; echo $? > " + part + " && mv " + part + " " + shell_quote(status_file);
    return cmd;
}

// The process whose parent is `parent` (the program under the pane's shell).
int child_of(int parent) {
    std::error_code ec;
    // With the error code, a /proc that cannot be opened yields an empty loop and so the result 0.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        // Only names made of digits are processes.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process may end between the listing and this read; it is then passed over.
        if (!std::getline(stat, line)) continue;
        const std::size_t close = line.rfind(')');  // the command name may hold blanks
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        // The state letter and the parent's id follow the name: "12 (sh) S 7 ..." gives 'S' and 7.
        // The search for the last ')' also copes with names that contain one.
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
            return std::atoi(name.c_str());
    }
    return 0;
}

const char* tmux_key_name(Key key) {
    // There is no default case, so a compiler can warn about a Key added without a name here.
    switch (key) {
    case Key::Enter: return "Enter";
    case Key::Esc: return "Escape";
    case Key::Tab: return "Tab";
    case Key::Backspace: return "BSpace";
    case Key::Space: return "Space";
    case Key::F1: return "F1";
    case Key::F2: return "F2";
    case Key::F3: return "F3";
    case Key::F4: return "F4";
    case Key::F5: return "F5";
    case Key::F6: return "F6";
    case Key::F7: return "F7";
    case Key::F8: return "F8";
    case Key::F9: return "F9";
    case Key::F10: return "F10";
    case Key::Up: return "Up";
    case Key::Down: return "Down";
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::Home: return "Home";
    case Key::End: return "End";
    case Key::PageUp: return "PageUp";
    case Key::PageDown: return "PageDown";
    case Key::Insert: return "IC";
    case Key::Delete: return "DC";
    case Key::CtrlC: return "C-c";
    }
    return "Enter";
}

// --- capture parsing -----------------------------------------------------------

// Decodes one UTF-8 character at s[i], advancing i; malformed bytes read as U+FFFD.
char32_t next_utf8(std::string_view s, std::size_t& i) {
    // Needs i < s.size(). The cast matters because char may be signed, which would upset the
    // comparisons below.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    int extra = 0;
    char32_t ch = 0;
    if (b0 < 0x80) return b0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        ch = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        // The lead byte gives its low bits and each further byte adds six: E2 95 94 starts as 2,
        // becomes 0x95 and ends as 0x2554.
        extra = 2;
        ch = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        ch = b0 & 0x07;
    } else {
        // A stray continuation byte or an invalid lead byte uses up just itself, so decoding goes
        // on at the next byte.
        return U'\uFFFD';
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed: E2 followed by 'A' yields U+FFFD, and
        // the next call returns 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return U'\uFFFD';
        ch = (ch << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return ch;
}

// Splits "38;5;196" into 38, 5 and 196. A missing number counts as 0, so an empty body gives a
// single 0, which apply_sgr takes as a reset.
std::vector<int> sgr_parameters(std::string_view body) {
    std::vector<int> params;
    int value = 0;
    bool any = false;
    for (const char c : body) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
        } else if (c == ';' || c == ':') {
            params.push_back(any ? value : 0);
            value = 0;
            any = false;
        }
    }
    params.push_back(any ? value : 0);
    return params;
}

// Reads an extended colour (38/48 ;5;n or ;2;r;g;b) starting at params[i].
int extended_colour(const std::vector<int>& params, std::size_t& i) {
    // On entry i is at the parameter after 38 or 48; on return it is at the last one used, since
    // the caller's loop steps on. With 38;5;196;1 it goes from 1 to 2, and the loop then reads the
    // 1 as bold.
    if (i + 1 < params.size() && params[i] == 5) {
        const int c = params[i + 1];
        i += 1;
        return c;
    }
    if (i + 3 < params.size() && params[i] == 2) {
        const int c = rgb_colour(params[i + 1], params[i + 2], params[i + 3]);
        i += 3;
        return c;
    }
    // An incomplete or unknown form falls back to the default colour. The size checks come before
    // params[i] is read, so i may already be past the end.
    return -1;
}

void apply_sgr(Cell& style, const std::vector<int>& params) {
    // Parameters apply from left to right on top of the current style: 0;1;31 clears it, then sets
    // bold and red. Codes without a branch here change nothing.
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int p = params[i];
        if (p == 0) {
            style = Cell{};
        } else if (p == 1) {
            style.bold = true;
        } else if (p == 5 || p == 6) {
            style.blink = true;
        } else if (p == 7) {
            style.reverse = true;
        } else if (p == 22) {
            style.bold = false;
        } else if (p == 25) {
            style.blink = false;
        } else if (p == 27) {
            style.reverse = false;
        } else if (p >= 30 && p <= 37) {
            style.fg = p - 30;
        } else if (p == 38) {
            ++i;
            style.fg = extended_colour(params, i);
        } else if (p == 39) {
            style.fg = -1;
        } else if (p >= 40 && p <= 47) {
            style.bg = p - 40;
        } else if (p == 48) {
            ++i;
            style.bg = extended_colour(params, i);
        } else if (p == 49) {
            style.bg = -1;
        } else if (p >= 90 && p <= 97) {
            // The bright colours follow the eight normal ones: 91 becomes 9, bright red.
            style.fg = p - 90 + 8;
        } else if (p >= 100 && p <= 107) {
            style.bg = p - 100 + 8;
        }
    }
}

}  // namespace

// --- Screen ----------------------------------------------------------------------

std::string utf8(char32_t ch) {
    std::string out;
    // The reverse of next_utf8: the value's size decides the number of bytes, so 0x2554 is written
    // as E2 95 94.
    const auto c = static_cast<std::uint32_t>(ch);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

const Cell& Screen::at(int col, int row) const {
    // Static, so the returned reference stays valid after the call.
    static const Cell blank{};
    if (col < 1 || row < 1 || col > columns || row > rows) return blank;
    // Positions are 1-based and the vector is 0-based: with 80 columns, column 3 of row 2 is
    // element 82.
    return cells[static_cast<std::size_t>((row - 1) * columns + (col - 1))];
}

std::string Screen::text(int col, int row, int length) const {
    std::string out;
    // The length counts cells, not bytes. Cells beyond the right edge read as blanks, and the text
    // does not wrap into the next row.
    for (int c = col; c < col + length; ++c) out += utf8(at(c, row).ch);
    return out;
}

std::string Screen::line(int row) const { return text(1, row, columns); }

bool Screen::contains(std::string_view wanted) const {
    // Rows are searched one at a time, so a text that runs over a line end is not found.
    for (int row = 1; row <= rows; ++row)
        if (line(row).find(wanted) != std::string::npos) return true;
    return false;
}

std::string Screen::dump() const {
    std::string out = "screen:\n";
    for (int row = 1; row <= rows; ++row) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d|", row);
        out += number + line(row) + "|\n";
    }
    return out;
}

// Each character fills one cell (the console's characters are all single
// width). The style carries on from one line to the next, as tmux writes it.
Screen parse_capture(std::string_view captured, int columns, int rows) {
    Screen s;
    s.columns = columns;
    s.rows = rows;
    // Starting with blank default cells covers short lines and rows that the capture does not
    // mention.
    s.cells.assign(static_cast<std::size_t>(columns * rows), Cell{});
    Cell style;
    int row = 0;
    int col = 0;
    std::size_t i = 0;
    while (i < captured.size() && row < rows) {
        const char c = captured[i];
        if (c == '\n') {
            ++row;
            col = 0;
            ++i;
        } else if (c == '\x1b') {
            ++i;
            if (i < captured.size() && captured[i] == '[') {
                // The parameters run up to the final byte, in the range 0x40 to 0x7E. A sequence
                // that ends in anything but 'm' is skipped without effect.
                const std::size_t start = ++i;
                while (i < captured.size() && !(captured[i] >= 0x40 && captured[i] <= 0x7E)) ++i;
                if (i < captured.size() && captured[i] == 'm')
                    apply_sgr(style, sgr_parameters(captured.substr(start, i - start)));
                // Steps over the final byte. In a cut-off sequence i ends up past the size, which
                // also stops the outer loop.
                ++i;
            } else if (i < captured.size()) {
                ++i;  // a two-byte escape: nothing to show
            }
        } else {
            const char32_t ch = next_utf8(captured, i);
            // Characters beyond the width are dropped until the next newline.
            if (col < columns) {
                Cell cell = style;
                cell.ch = ch;
                s.cells[static_cast<std::size_t>(row * columns + col)] = cell;
            }
            ++col;
        }
    }
    return s;
}

// --- TmuxTerminal --------------------------------------------------------------

TmuxTerminal::TmuxTerminal(const Launch& launch) : columns_(launch.columns), rows_(launch.rows) {
    // Checked before anything is created, so there is nothing to remove.
    if (launch.argv.empty()) throw std::invalid_argument("Launch::argv is empty");
    // A writable array, because mkdtemp replaces the X's in place.
    char dir_template[] = "/tmp/pager-e2e-XXXXXX";
    if (::mkdtemp(dir_template) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    temp_dir_ = dir_template;
    socket_ = temp_dir_ + "/tmux.sock";
    // HOME points here even when launch.working_dir names another directory.
    const std::string home = temp_dir_ + "/work";
    std::filesystem::create_directory(home);
    work_dir_ = launch.working_dir.empty() ? home : launch.working_dir;

    const std::string config = temp_dir_ + "/tmux.conf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before tmux reads it. With the status line off, the program gets every row; remain-on-exit
    // keeps the last screen readable after the program ends, and the empty format keeps tmux from
    // writing its own notice there. The -q lets a tmux that lacks that option go on.
    std::ofstream(config) << "set -g status off\n"
                             "set -g escape-time 0\n"
                             "set -g history-limit 0\n"
                             "set -g exit-empty on\n"
                             "set -g default-terminal "
                          << terminal_type()
                          << "\n"
                             "set -g default-shell /bin/sh\n"
                             "setw -g remain-on-exit on\n"
                             "set -gq remain-on-exit-format ''\n";
    status_file_ = temp_dir_ + "/exit-status";
    const std::string command = pane_command(launch, home, status_file_);
    // A detached session has no client to take its size from, so -x and -y set it. The command is
    // a single string that tmux hands to the shell.
    std::vector<std::string> argv = {tmux_program(), "-u",
                                     "-S",           socket_,
                                     "-f",           config,
                                     "new-session",  "-d",
                                     "-s",           session,
                                     "-x",           std::to_string(columns_),
                                     "-y",           std::to_string(rows_),
                                     "-c",           work_dir_,
                                     command};
    const RunResult r = run_process(argv, environment_for_tmux(), "/dev/null", default_timeout);
    if (r.status != 0) {
        // The destructor does not run when a constructor throws, so the directory has to be
        // removed here.
        std::filesystem::remove_all(temp_dir_);
        throw std::runtime_error("tmux could not start the program: " + r.output);
    }
}

TmuxTerminal::~TmuxTerminal() {
    // The server may already be gone after hang_up(), so a failure is accepted. It is stopped
    // before its directory is deleted.
    tmux({"kill-server"}, false);
    std::error_code ignored;
    std::filesystem::remove_all(temp_dir_, ignored);
}

std::vector<std::string> TmuxTerminal::tmux_args(std::initializer_list<std::string> args) const {
    std::vector<std::string> argv = {tmux_program(), "-u", "-S", socket_};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

std::string TmuxTerminal::tmux(std::initializer_list<std::string> args, bool must_succeed) {
    const RunResult r = run_process(tmux_args(args), environment_for_tmux(), "/dev/null", default_timeout);
    // A time-out counts as a failure too, as its status is -1. The message uses the first
    // argument, so the list must not be empty.
    if (must_succeed && r.status != 0)
        throw std::runtime_error("tmux " + *args.begin() + " failed: " + r.output);
    return r.output;
}

std::string TmuxTerminal::pane_format(const std::string& format) {
    // The newline that display-message adds is stripped, so callers can compare the plain value.
    std::string out = tmux({"display-message", "-p", "-t", session, format});
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

void TmuxTerminal::type(std::string_view text) {
    if (text.empty()) return;
    // With -l the text "Enter" arrives as five letters and not as the key; "--" allows text that
    // begins with a dash.
    tmux({"send-keys", "-t", session, "-l", "--", std::string(text)});
}

void TmuxTerminal::press(Key key, int times) {
    for (int i = 0; i < times; ++i) press_tmux_key(tmux_key_name(key));
}

// A name that tmux does not know as a key is typed as plain characters instead.
void TmuxTerminal::press_tmux_key(const std::string& name) { tmux({"send-keys", "-t", session, name}); }

Screen TmuxTerminal::screen() {
    // -e keeps the colour sequences and -N the trailing blanks, which may carry a background
    // colour.
    const std::string captured = tmux({"capture-pane", "-p", "-e", "-N", "-t", session});
    return parse_capture(captured, columns_, rows_);
}

bool TmuxTerminal::wait_until(const std::function<bool(const Screen&)>& ready,
                              std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The condition is tested before the deadline, so even a zero timeout looks at the screen
        // once. The Screen is a temporary: `ready` must not keep a reference to it.
        if (ready(screen())) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(poll_interval);
    }
}

bool TmuxTerminal::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
    return wait_until([text](const Screen& s) { return s.contains(text); }, timeout);
}

bool TmuxTerminal::wait_for_text_at(int col, int row, std::string_view text,
                                    std::chrono::milliseconds timeout) {
    // The text's length in cells is its number of characters.
    int length = 0;
    // Continuation bytes are left out: U+2554 takes three bytes but counts once.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;
    return wait_until([&](const Screen& s) { return s.text(col, row, length) == text; }, timeout);
}

bool TmuxTerminal::exited() { return exit_status().has_value(); }

std::optional<int> TmuxTerminal::exit_status() {
    std::ifstream in(status_file_);
    int status = 0;
    // No file yet means that the program has not ended or its status is not yet recorded.
    if (in >> status) return status;
    return std::nullopt;
}

bool TmuxTerminal::wait_for_exit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (exited()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(poll_interval);
    }
}

int TmuxTerminal::pid() {
    if (exited()) return 0;
    // pane_pid is the shell that waits, so the program itself is the shell's child.
    return child_of(std::atoi(pane_format("#{pane_pid}").c_str()));
}

void TmuxTerminal::send_signal(int sig) {
    const int p = pid();  // 0 once it has ended: its number may belong to another
    // The check also matters because kill with 0 would signal the test's own process group.
    if (p > 0) ::kill(p, sig);
}

// The shell in pane_command traps the hang-up, so it can still record the program's status
// afterwards.
void TmuxTerminal::hang_up() { tmux({"kill-server"}, false); }

bool TmuxTerminal::bell_rang() { return pane_format("#{window_bell_flag}") == "1"; }

// tmux clears a window's bell when the window is selected anew: step to a
// window of a moment and back.
void TmuxTerminal::clear_bell() {
    const std::string program = session + ":0";
    const std::string other = session + ":1";
    // -d leaves the program's window selected, so the two selections below really change windows.
    // The sleep only gives the window something to run, and killing the window at the end frees
    // index 1 for the next call.
    tmux({"new-window", "-d", "-t", other, "sleep 30"});
    tmux({"select-window", "-t", other});
    tmux({"select-window", "-t", program});
    tmux({"kill-window", "-t", other});
}

void TmuxTerminal::resize(int columns, int rows) {
    tmux({"resize-window", "-t", session, "-x", std::to_string(columns), "-y", std::to_string(rows)});
    // Updated only after tmux has accepted the size, since tmux() throws otherwise; screen()
    // parses later captures with these values.
    columns_ = columns;
    rows_ = rows;
}

RunResult run_without_terminal(const std::vector<std::string>& argv, const std::string& stdin_path,
                               std::chrono::milliseconds timeout) {
    // Unlike the program in a pane, this one inherits the test's environment apart from the tmux
    // variables.
    return run_process(argv, environment_for_tmux(), stdin_path, timeout);
}

}  // namespace e2e
