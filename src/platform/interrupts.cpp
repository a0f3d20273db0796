#include "platform/interrupts.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace intr {
namespace {

volatile std::sig_atomic_t stop_signal = 0;
volatile std::sig_atomic_t resized = 0;
int pipe_fds[2] = {-1, -1};
bool installed = false;
StopAction action = nullptr;

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Only async-signal-safe work: record, and wake a poll() through the pipe.
void wake() {
    const int saved = errno;
    if (pipe_fds[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(pipe_fds[1], &byte, 1);
    }
    errno = saved;
}

extern "C" void on_stop_signal(int sig) {
    if (stop_signal == 0) stop_signal = sig;
    wake();
}

extern "C" void on_resize_signal(int) {
    resized = 1;
    wake();
}

bool make_pipe() {
    if (pipe_fds[0] >= 0) return true;
    if (::pipe(pipe_fds) != 0) return false;
    for (const int fd : pipe_fds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);  // an overlaid program does not inherit it
    }
    return true;
}

void set_handler(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocking wait returns to look at the flag
    ::sigaction(sig, &sa, nullptr);
}

}  // namespace

bool install() {
    if (installed) return true;
    if (!make_pipe()) return false;
    for (const int sig : stop_signals) set_handler(sig, on_stop_signal);
    set_handler(SIGWINCH, on_resize_signal);
    installed = true;
    return true;
}

void uninstall() {
    if (!installed) return;
    for (const int sig : stop_signals) set_handler(sig, SIG_DFL);
    set_handler(SIGWINCH, SIG_DFL);
    installed = false;
}

int wake_fd() { return pipe_fds[0]; }

void drain_wake() {
    if (pipe_fds[0] < 0) return;
    char buf[64];
    while (::read(pipe_fds[0], buf, sizeof buf) > 0) {}
}

int pending_stop() { return stop_signal; }

bool take_resize() {
    if (resized == 0) return false;
    resized = 0;
    return true;
}

void set_stop_action(StopAction a) { action = a; }

void check() {
    const int sig = stop_signal;
    if (sig == 0 || action == nullptr) return;
    stop_signal = 0;  // taken: an action that unwinds is not called again for it
    action(sig);
}

void simulate(int sig) {
    if (sig == SIGWINCH) {
        resized = 1;
    } else if (stop_signal == 0) {
        stop_signal = sig;
    }
    wake();
}

void clear() {
    stop_signal = 0;
    resized = 0;
    drain_wake();
}

}  // namespace intr
