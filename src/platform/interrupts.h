// Signals that ask the program to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT) and the
// terminal size change (SIGWINCH). The signal handlers only record the signal
// and wake a waiting poll() through a pipe; everything else happens in normal
// program context when a wait notices it. Every wait of the program (key
// waits, the serial line, pauses) goes through wait_for(), so a request to
// end is acted on at once wherever the program waits.
#pragma once

#include <cstdint>

namespace intr {

// Installs the handlers (idempotent). False when the wake-up pipe cannot be
// made; the handlers are then not installed.
bool install();
void uninstall();  // default dispositions again; the pipe stays for reuse

// In a child process just forked: a wake-up pipe of its own (the parent's
// is closed here, so a signal to one process never wakes the other) and no
// signal taken over from the parent. The handlers stay as they were.
void renew_after_fork();

// The read end of the wake-up pipe (-1 before install), for poll().
int wake_fd();
void drain_wake();  // empties the pipe after a wake-up

// The first end-request signal received and not yet taken, or 0.
int pending_stop();
// True once after each size change (SIGWINCH).
bool take_resize();

// Called from waits: when an end request is pending, runs the installed
// action with the signal number. The action normally does not return.
using StopAction = void (*)(int signal);
void set_stop_action(StopAction action);
void check();

// The terminal the program runs on (-1: none). When it goes away (hang-up,
// error), that counts as SIGHUP: the program ends as when its window is
// closed, instead of waiting on for keys that cannot come.
void watch_terminal(int fd);

// Waits up to timeout_us (forever: no limit) for `events` on fd (fd < 0:
// only the time), and returns fd's revents, or 0 when the time is up. The
// wait also watches the wake-up pipe and the watched terminal: an end request
// runs the stop action at once, and a size change during the wait returns
// early (0), so that a key wait can redraw. Never spins: a failing poll sleeps instead.
inline constexpr std::int64_t forever = -1;
int wait_for(int fd, short events, std::int64_t timeout_us);

// For tests: records a signal as the handler would.
void simulate(int signal);
void clear();

}  // namespace intr
