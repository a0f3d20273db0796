// The terminal backend: paints the console with ncursesw and turns terminal
// keys into DOS key codes. The only module that knows about ncurses.
//
// While started:
// - the console is painted (only the cells that changed) before every key
//   wait and every delay, CP437 drawn as Unicode, 16 foreground and 8
//   background colours, blink; the bell rings the terminal's bell;
// - a terminal smaller than 80 x 25 shows a notice instead and the program
//   waits (without using the CPU) until it is large enough again;
// - SIGINT, SIGTERM, SIGHUP and SIGQUIT only note the signal. Every wait (the
//   key wait, the delays, the serial line) notices it at once and calls the
//   interrupt handler (see below), so a signal never leaves the terminal in
//   raw mode, whatever screen is up. A terminal that goes away (hang-up,
//   read error) counts as SIGHUP, noticed the same way.
// - the terminal is also given back on a normal exit (atexit) and on a fatal
//   error (std::terminate).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace term {

// Takes over the terminal (installs the display and the key source). Returns
// an empty string on success, else a message saying why it cannot run (not a
// terminal, unknown TERM, ...); the terminal is left untouched then.
// Callable again after stop() (for instance when an overlay failed).
std::string start();

// Gives the terminal back in a sane state. Safe to call more than once and
// when start() failed.
void stop();

bool active();

// What happens when SIGINT, SIGTERM, SIGHUP or SIGQUIT arrived. The handler runs in
// normal program context (never inside the signal handler), from a wait,
// after the terminal has been given back. The default handler
// ends the program with exit status 128 + signal (130 for SIGINT, 143 for
// SIGTERM, 129 for SIGHUP, 131 for SIGQUIT). A program that prefers to unwind installs
// throw_interrupted and catches term::Interrupted in main. If a handler
// returns, the default one runs.
using InterruptHandler = void (*)(int signal);
void set_interrupt_handler(InterruptHandler handler);  // nullptr: the default

struct Interrupted : std::runtime_error {
    explicit Interrupted(int sig) : std::runtime_error("interrupted by a signal"), signal(sig) {}
    int signal;
    int exit_status() const { return 128 + signal; }
};

// A ready-made handler: throws Interrupted(signal).
[[noreturn]] void throw_interrupted(int signal);

// What 0 and Esc do while the terminal is too small: nothing (the notice
// waits for a larger terminal), or leave the program (for a program that
// has nothing to lose at any of its prompts, or says so).
enum class AtTooSmallNotice { wait, zero_or_esc_leaves };

// A full-screen program's run: takes over the terminal, runs `body` with
// throw_interrupted installed, and gives the terminal back however `body`
// ends. Returns body's status; 0 when the user left at the too-small
// notice; 128 + signal when a signal ended it; 1 after "<name>: <why>" on
// standard error when the terminal cannot be used or `body` threw.
int run_full_screen(const char* name, const std::function<int()>& body,
                    AtTooSmallNotice at_notice = AtTooSmallNotice::wait);

// The width in columns of the terminal on `fd`; 0 when it is none.
int columns_of(int fd);

}  // namespace term
