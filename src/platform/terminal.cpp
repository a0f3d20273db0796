#include "platform/terminal.h"

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/interrupts.h"
#include "platform/keyboard.h"
#include "platform/notes.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_style.h"
#include "platform/terminal_type.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace term {
namespace {

constexpr int escape_delay_ms = 25;  // Esc alone is told from a key sequence this fast

constexpr std::size_t cell_count =
    static_cast<std::size_t>(con::screen_width) * static_cast<std::size_t>(con::screen_height);

SCREEN* screen = nullptr;
InterruptHandler interrupt_handler = nullptr;
std::terminate_handler previous_terminate = nullptr;
AtTooSmallNotice notice_keys = AtTooSmallNotice::wait;
// Thrown from the key wait when 0 or Esc is typed at the too-small notice
// of a run that lets them leave; not a std::exception, so that no handler
// of the program's own mistakes it for a failure.
struct LeftAtNotice {};
int colour_mode = 0;  // colours in use: 16, 8 or 0 (monochrome)
int pair_offset = 0;  // 1 when light grey on black need not be pair 0

// --- start-up checks ---------------------------------------------------------

bool utf8_locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Only the character type: numbers and files keep the C conventions.
void select_utf8_characters() {
    std::setlocale(LC_CTYPE, "");
    if (!utf8_locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string why_not_usable() {
    if (!::isatty(STDIN_FILENO))
        return "This program needs a terminal: its standard input is not a terminal.";
    if (!::isatty(STDOUT_FILENO))
        return "This program needs a terminal: its standard output is not a terminal.";
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0')
        return "The terminal type is not set: set TERM (for example TERM=xterm-256color).";
    return {};
}

// --- colours -------------------------------------------------------------------

void set_up_colours() {
    colour_mode = 0;
    pair_offset = 0;
    if (!has_colors() || start_color() != OK) return;
    if (COLORS >= 16 && COLOR_PAIRS > term_style::pairs_needed(16)) {
        colour_mode = 16;
    } else if (COLORS >= 8 && COLOR_PAIRS >= term_style::pairs_needed(8)) {
        colour_mode = 8;
    } else {
        return;
    }
    const int indexes = term_style::pairs_needed(colour_mode);
    pair_offset = COLOR_PAIRS > indexes ? 1 : 0;
    // Pair 0 is the terminal's own default colours; when it must stand for
    // light grey on black, say so.
    if (pair_offset == 0) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int index = 0; index < indexes; ++index) {
        // The attribute whose pair index is `index` (see style_for).
        const auto attribute = static_cast<std::uint8_t>(((index / 8) ^ 7) | ((index % 8) << 4));
        const term_style::Style s = term_style::style_for(attribute, colour_mode);
        const int pair = index + pair_offset;
        if (pair > 0) init_pair(static_cast<short>(pair), static_cast<short>(s.fg), static_cast<short>(s.bg));
    }
}

void draw_cell(int col, int row, con::Cell c) {
    const term_style::Style s = term_style::style_for(c.attr, colour_mode);
    attr_t attrs = A_NORMAL;
    short pair = 0;
    if (colour_mode == 0) {
        if (((c.attr >> 4) & 7) != 0) attrs |= A_REVERSE;
        if ((c.attr & 0x08) != 0) attrs |= A_BOLD;
    } else {
        pair = static_cast<short>(s.pair + pair_offset);
        if (s.bold) attrs |= A_BOLD;
    }
    if (s.blink) attrs |= A_BLINK;
    const wchar_t text[2] = {static_cast<wchar_t>(cp437::to_unicode(c.ch)), L'\0'};
    cchar_t cc{};
    setcchar(&cc, text, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row - 1, col - 1, &cc);  // the bottom-right cell reports ERR but is drawn
}

// --- painting ------------------------------------------------------------------

class CursesDisplay : public display::Display {
public:
    // Shows the console, or the notice while the terminal is too small.
    // Never waits: a delay in the middle of a pager dialogue keeps its time.
    void present() override;
    void invalidate() { shadow_valid_ = false; }

private:
    void paint_console();
    void show_notice();

    std::array<con::Cell, cell_count> shadow_{};
    bool shadow_valid_ = false;
    bool notice_shown_ = false;
};

CursesDisplay the_display;

// Takes the new size after SIGWINCH; true when there was one.
bool follow_resize() {
    if (!intr::take_resize()) return false;
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resize_term(ws.ws_row, ws.ws_col);
    clearok(curscr, TRUE);  // whatever the terminal shows now, draw it all again
    the_display.invalidate();
    return true;
}

bool large_enough() { return term_style::fits(LINES, COLS); }

// Waits without using the CPU until a key can be read, the size changes or
// the program is asked to end (a terminal that went away is such a request,
// so the key wait never spins on it).
void wait_for_input_or_signal() { intr::wait_for(STDIN_FILENO, POLLIN, intr::forever); }

// Keys typed at the too-small notice are dropped (the user cannot see what
// they would answer), but for 0 and Esc where they leave.
void discard_typed_keys() {
    wint_t ch = 0;
    for (int kind; (kind = wget_wch(stdscr, &ch)) != ERR;) {
        const bool leave_key = kind == OK && (ch == L'0' || ch == 27);
        if (leave_key && notice_keys == AtTooSmallNotice::zero_or_esc_leaves) throw LeftAtNotice{};
    }
}

void CursesDisplay::show_notice() {
    if (notice_shown_ && shadow_valid_) return;  // already up at this size
    erase();
    const std::vector<std::string> lines =
        term_style::too_small_notice(LINES, COLS, notice_keys == AtTooSmallNotice::zero_or_esc_leaves);
    for (std::size_t i = 0; i < lines.size(); ++i) mvaddnstr(static_cast<int>(i), 0, lines[i].c_str(), COLS);
    refresh();
    notice_shown_ = true;
    shadow_valid_ = true;  // meaning: the notice is current
}

void CursesDisplay::paint_console() {
    const con::Cell* cells = con::cells();
    if (notice_shown_) shadow_valid_ = false;
    notice_shown_ = false;
    if (!shadow_valid_) erase();
    for (int row = 1; row <= con::screen_height; ++row) {
        for (int col = 1; col <= con::screen_width; ++col) {
            const std::size_t i = static_cast<std::size_t>((row - 1) * con::screen_width + (col - 1));
            if (shadow_valid_ && shadow_[i] == cells[i]) continue;
            draw_cell(col, row, cells[i]);
            shadow_[i] = cells[i];
        }
    }
    shadow_valid_ = true;
    con::TextInfo info{};
    con::gettextinfo(&info);
    move(info.wintop + info.cury - 2, info.winleft + info.curx - 2);
    refresh();
}

void CursesDisplay::present() {
    intr::check();
    follow_resize();
    if (large_enough()) {
        paint_console();
    } else {
        show_notice();
    }
}

// --- keys ----------------------------------------------------------------------

class CursesKeys : public kbd::KeySource {
public:
    int read_byte() override;
    bool key_waiting() override;
    void clear() { queue_.clear(); }

private:
    void take_typed_keys();
    std::deque<int> queue_;
};

CursesKeys the_keys;

// Moves every key the terminal has ready into the queue (never blocks longer
// than the escape delay).
void CursesKeys::take_typed_keys() {
    wint_t ch = 0;
    for (;;) {
        const int kind = wget_wch(stdscr, &ch);
        if (kind == ERR) return;
        const term_keys::DosKey key = kind == KEY_CODE_YES
                                          ? term_keys::from_function_key(static_cast<int>(ch))
                                          : term_keys::from_character(static_cast<char32_t>(ch));
        for (int i = 0; i < key.count; ++i) queue_.push_back(key.bytes[static_cast<std::size_t>(i)]);
    }
}

// While the terminal is too small the notice stays up, and keys typed at it
// (the user cannot see what they would answer) are dropped.
int CursesKeys::read_byte() {
    while (queue_.empty()) {
        intr::check();
        if (follow_resize()) the_display.present();
        if (large_enough()) {
            take_typed_keys();
        } else {
            discard_typed_keys();
        }
        if (queue_.empty()) wait_for_input_or_signal();
    }
    const int b = queue_.front();
    queue_.pop_front();
    return b;
}

bool CursesKeys::key_waiting() {
    intr::check();
    if (follow_resize()) the_display.present();
    if (!large_enough()) {
        discard_typed_keys();
        return false;
    }
    if (queue_.empty()) take_typed_keys();
    return !queue_.empty();
}

// --- giving the terminal back ------------------------------------------------

void ring_bell() {
    if (screen != nullptr) beep();
}

[[noreturn]] void end_on_signal(int sig) {
    stop();
    if (interrupt_handler != nullptr) interrupt_handler(sig);
    std::exit(128 + sig);
}

void stop_then_terminate() {
    stop();
    if (previous_terminate != nullptr) previous_terminate();
    std::abort();
}

void stop_at_exit() { stop(); }

void install_exit_hooks() {
    static bool done = false;
    if (done) return;
    done = true;
    std::atexit(stop_at_exit);
    previous_terminate = std::set_terminate(stop_then_terminate);
}

}  // namespace

std::string start() {
    if (screen != nullptr) return {};
    if (std::string why = why_not_usable(); !why.empty()) return why;
    select_utf8_characters();
    if (std::string why = term_type::unsuitable(std::getenv("TERM")); !why.empty()) return why;
    screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) return "The terminal cannot be set up for full-screen use.";
    intr::clear();  // what an earlier run left; a signal from now on counts
    if (!intr::install()) {
        endwin();
        delscreen(screen);
        screen = nullptr;
        return "The terminal cannot be watched for signals (no pipe could be made).";
    }
    install_exit_hooks();
    notes::hold();  // standard error would write over the screen
    intr::set_stop_action(end_on_signal);
    intr::watch_terminal(STDIN_FILENO);
    set_escdelay(escape_delay_ms);
    cbreak();  // Ctrl-C still raises SIGINT, which ends the program cleanly
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);  // waits are poll()s of our own, which also see signals
    set_up_colours();
    curs_set(1);
    the_display.invalidate();
    the_keys.clear();
    display::set_display(&the_display);
    kbd::set_key_source(&the_keys);
    con::set_bell_handler(ring_bell);
    return {};
}

void stop() {
    if (screen == nullptr) return;
    if (kbd::key_source() == &the_keys) kbd::set_key_source(nullptr);
    display::set_display(nullptr);
    con::set_bell_handler(nullptr);
    intr::set_stop_action(nullptr);
    intr::watch_terminal(-1);
    curs_set(1);
    endwin();
    term_type::clear_screen_left_behind();
    delscreen(screen);
    screen = nullptr;
    intr::uninstall();
    std::fflush(stdout);
    notes::write_out();
}

bool active() { return screen != nullptr; }

void set_interrupt_handler(InterruptHandler handler) { interrupt_handler = handler; }

void throw_interrupted(int signal) { throw Interrupted(signal); }

int run_full_screen(const char* name, const std::function<int()>& body, AtTooSmallNotice at_notice) {
    if (const std::string failure = start(); !failure.empty()) {
        std::fprintf(stderr, "%s: %s\n", name, failure.c_str());
        return 1;
    }
    set_interrupt_handler(throw_interrupted);
    notice_keys = at_notice;
    try {
        const int status = body();
        stop();
        return status;
    } catch (const LeftAtNotice&) {
        stop();
        return 0;
    } catch (const Interrupted& e) {
        stop();
        return e.exit_status();
    } catch (const std::exception& e) {
        stop();
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
}

int columns_of(int fd) {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) return 0;
    return ws.ws_col;
}

}  // namespace term
