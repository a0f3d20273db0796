// Signals that ask the program to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT) and the
// terminal size change (SIGWINCH). The signal handlers only record the signal
// and wake a waiting poll() through a pipe; everything else happens in normal
// program context when a wait notices it.
#pragma once

namespace intr {

// Installs the handlers (idempotent). False when the wake-up pipe cannot be
// made; the handlers are then not installed.
bool install();
void uninstall();  // default dispositions again; the pipe stays for reuse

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

// For tests: records a signal as the handler would.
void simulate(int signal);
void clear();

}  // namespace intr
