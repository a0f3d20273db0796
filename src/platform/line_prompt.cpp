/*
 * Asks a question on the controlling terminal and reads one line back, even when standard output
 * is redirected. Both entry points require standard input to be a terminal, then open /dev/tty for
 * the length of the call. hidden_line() puts only the reading under EchoOff, whose destructor
 * restores the saved settings.
 */
#include "platform/line_prompt.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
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

// One line from fd without its line end; nothing at the end of the input.
std::optional<std::string> read_line(int fd) {
    std::string line;
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) {
            // A signal handled without SA_RESTART breaks off the read; the stop action then runs
            // here, and one that unwinds still passes EchoOff's destructor.
            intr::check();
            continue;
        }
        // Input ending after "ab" still gives "ab"; a bare Enter gives an empty string, not
        // nullopt.
        if (n <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
        if (c == '\n' || c == '\r') return line;
        line += c;
    }
}

// Echo off for as long as the value lives.
struct EchoOff {
    explicit EchoOff(int fd) : fd_(fd) {
        if (::tcgetattr(fd_, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
        quiet.c_lflag |= ICANON;
        // TCSAFLUSH drops keys typed ahead, so they are not taken for the answer.
        active_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) ::tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

}  // namespace

bool terminal_present() { return ::isatty(STDIN_FILENO) == 1; }

std::optional<std::string> hidden_line(const std::string& question) {
    if (!terminal_present()) return std::nullopt;
    const Tty tty;
    if (tty.fd < 0) return std::nullopt;
    say(tty.fd, question);
    std::optional<std::string> line;
    {
        const EchoOff quiet(tty.fd);
        line = read_line(tty.fd);
    }
    // The user's Enter was not echoed, so the line is ended here.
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
