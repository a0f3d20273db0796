/*
 * Turns signals into events that ordinary code handles: a handler sets a flag and writes a byte to
 * a pipe, wait_for() polls that pipe beside the caller's descriptor, and check() runs the stop
 * action. The pipe closes the gap between testing a flag and entering ppoll(), since a signal
 * landing there leaves a byte that ends the wait at once. install() makes the pipe before it sets
 * the handlers, and the flags, pipe and watched terminal are shared by all functions here.
 */
#include "platform/interrupts.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace intr {
namespace {

// 0 means none. The first signal stays until check() takes it or it is cleared: SIGINT followed by
// SIGTERM is reported as SIGINT.
volatile std::sig_atomic_t stop_signal = 0;
volatile std::sig_atomic_t resized = 0;
int pipe_fds[2] = {-1, -1};
bool installed = false;
StopAction action = nullptr;
int watched_terminal = -1;

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Only async-signal-safe work: record, and wake a poll() through the pipe.
void wake() {
    // write() may change errno, and the interrupted code may be just about to read its own.
    const int saved = errno;
    if (pipe_fds[1] >= 0) {
        const char byte = 1;
        // A failed write on a full pipe does no harm, as the bytes already in it wake the poll.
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
    // Non-blocking matters at both ends: a handler must not hang on a full pipe, and drain_wake()
    // reads until the empty pipe refuses.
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

constexpr short gone = POLLHUP | POLLERR | POLLNVAL;

void record_stop(int sig) {
    if (stop_signal == 0) stop_signal = sig;
}

// The watched terminal has gone away: an end request, told only once.
void terminal_gone() {
    watched_terminal = -1;
    record_stop(SIGHUP);
}

void look_at_terminal() {
    if (watched_terminal < 0) return;
    // No events are asked for, because poll() reports hang-up, error and a bad descriptor anyway;
    // the zero timeout makes this a mere look.
    pollfd p{watched_terminal, 0, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & gone) != 0) terminal_gone();
}

// Expects no negative time; 1500000 us becomes 1 s and 500000000 ns.
timespec as_timespec(std::int64_t us) {
    return timespec{static_cast<std::time_t>(us / 1000000), static_cast<long>((us % 1000000) * 1000)};
}

// The steady clock keeps deadlines right when the time of day is changed.
std::int64_t now_us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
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

void renew_after_fork() {
    const bool had_pipe = pipe_fds[0] >= 0;
    for (int& fd : pipe_fds) {
        if (fd >= 0) ::close(fd);
        // make_pipe() returns early while a descriptor is set, so without this the child would get
        // no new pipe.
        fd = -1;
    }
    stop_signal = 0;
    resized = 0;
    if (had_pipe) make_pipe();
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

void watch_terminal(int fd) { watched_terminal = fd; }

int wait_for(int fd, short events, std::int64_t timeout_us) {
    // Fixed once, so that wake-ups and interrupted polls don't lengthen the wait.
    const std::int64_t deadline = timeout_us < 0 ? -1 : now_us() + timeout_us;
    for (;;) {
        check();
        pollfd fds[3];
        nfds_t n = 0;
        const auto add = [&](int which, short wanted) {
            fds[n] = pollfd{which, wanted, 0};
            return static_cast<int>(n++);
        };
        const int wake_at = pipe_fds[0] >= 0 ? add(pipe_fds[0], POLLIN) : -1;
        // When fd is itself the watched terminal it is polled once, and its hang-up is noticed
        // through fd_events below.
        const int terminal_at =
            watched_terminal >= 0 && watched_terminal != fd ? add(watched_terminal, 0) : -1;
        const int fd_at = fd >= 0 ? add(fd, events) : -1;
        // A deadline already past gives 0, so a timeout of 0 still looks at fd once.
        const std::int64_t left = deadline < 0 ? -1 : std::max<std::int64_t>(deadline - now_us(), 0);
        const timespec limit = as_timespec(left < 0 ? 0 : left);
        const int rc = ::ppoll(fds, n, left < 0 ? nullptr : &limit, nullptr);
        if (rc < 0 && errno != EINTR) {
            // Not expected; sleep out (a little of) the time rather than spin.
            const timespec pause = as_timespec(left < 0 ? 100000 : std::min<std::int64_t>(left, 100000));
            ::nanosleep(&pause, nullptr);
        }
        const short fd_events = rc > 0 && fd_at >= 0 ? fds[fd_at].revents : short{0};
        const bool woken = rc > 0 && wake_at >= 0 && (fds[wake_at].revents & POLLIN) != 0;
        if (woken) drain_wake();
        if (rc > 0 && terminal_at >= 0 && (fds[terminal_at].revents & gone) != 0) terminal_gone();
        if (fd >= 0 && fd == watched_terminal && (fd_events & gone) != 0) terminal_gone();
        // Comes before the results are returned, so an end request goes ahead of input that
        // arrived with it.
        check();
        if (fd_events != 0) return fd_events;
        // The flag stays set for take_resize(). Any other wake-up goes round again for the time
        // left.
        if (woken && resized != 0) return 0;
        if (deadline >= 0 && now_us() >= deadline) return 0;
    }
}

void check() {
    look_at_terminal();
    const int sig = stop_signal;
    // Without an action the signal stays pending, where pending_stop() can still see it.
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
    // A byte left over would wake the next wait for nothing.
    drain_wake();
}

}  // namespace intr
