#include "platform/line_prompt.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "platform/interrupts.h"

namespace prompt {

namespace {

// The controlling terminal for reading and writing, closed with the value.
struct Tty {
    Tty() : fd(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY)) {}
    ~Tty() {
        if (fd >= 0) ::close(fd);
    }
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;
    int fd;
};

void say(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0 && errno != EINTR) return;
        // A write may take only part of the text, so the loop goes on from there.
        if (n > 0) done += static_cast<std::size_t>(n);
    }
}

volatile std::sig_atomic_t continued = 0;  // SIGCONT came: the shell may have set the terminal

extern "C" void note_continue(int) { continued = 1; }

// Terminal settings for as long as the value lives, put back after the
// program was stopped (Ctrl-Z) and continued (fg): the shell sets its own
// on the way, echo among them. The settings from before come back on every
// way out.
class TerminalSettings {
public:
    TerminalSettings(int fd, tcflag_t lflag_off, tcflag_t lflag_on) : fd_(fd) {
        if (::tcgetattr(fd_, &saved_) != 0) return;
        wanted_ = saved_;
        wanted_.c_lflag &= ~lflag_off;
        wanted_.c_lflag |= lflag_on;
        struct sigaction sa {};
        sa.sa_handler = note_continue;  // no SA_RESTART: the read returns to put them back
        sigemptyset(&sa.sa_mask);
        continued = 0;
        ::sigaction(SIGCONT, &sa, &before_);
        active_ = ::tcsetattr(fd_, TCSAFLUSH, &wanted_) == 0;
    }
    ~TerminalSettings() {
        if (active_) ::tcsetattr(fd_, TCSAFLUSH, &saved_);
        ::sigaction(SIGCONT, &before_, nullptr);
    }
    TerminalSettings(const TerminalSettings&) = delete;
    TerminalSettings& operator=(const TerminalSettings&) = delete;

    // After a continue: the settings again (what was typed stays).
    void renew() {
        if (continued == 0) return;
        continued = 0;
        if (active_) ::tcsetattr(fd_, TCSANOW, &wanted_);
    }

private:
    int fd_;
    termios saved_{};
    termios wanted_{};
    struct sigaction before_ {};
    bool active_ = false;
};

// One line from fd without its line end; nothing at the end of the input.
std::optional<std::string> read_line(int fd, TerminalSettings* settings = nullptr) {
    std::string line;
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) {
            if (settings != nullptr) settings->renew();
            intr::check();
            continue;
        }
        if (n <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
        if (c == '\n' || c == '\r') return line;
        line += c;
    }
}

}  // namespace

bool terminal_present() { return ::isatty(STDIN_FILENO) == 1; }

std::optional<std::string> hidden_line(const std::string& question) {
    if (!terminal_present()) return std::nullopt;
    const Tty tty;
    if (tty.fd < 0) return std::nullopt;
    say(tty.fd, question);
    std::optional<std::string> line;
    {
        TerminalSettings quiet(tty.fd, ECHO | ECHONL, ICANON);
        line = read_line(tty.fd, &quiet);
    }
    say(tty.fd, "\n");
    return line;
}

bool wait_for_enter(const std::string& question) {
    if (!terminal_present()) return false;
    const Tty tty;
    if (tty.fd < 0) return false;
    say(tty.fd, question);
    return read_line(tty.fd).has_value();
}

}  // namespace prompt
