// pagersim: a virtual pager in its programming cradle, on a pseudo-terminal.
#include "cradle_pty.h"
#include "pager_engine.h"
#include "state_file.h"

#include "platform/files.h"
#include "platform/process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

#ifndef PAGER_LINK_MASK
#error "PAGER_LINK_MASK comes from the build settings"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// One character of 1200 baud 7E1: start, seven data, parity, stop bit.
constexpr auto char_time = std::chrono::microseconds(10 * 1000000 / 1200);
// A half-done exchange is dropped after this much silence on the line.
constexpr int silence_ms = 3000;

// This string is a printf format: main fills its single %s with the text of the mask setting, so a
// literal percent sign added here would have to be doubled.
const char usage[] = "Usage: pagersim [options]\n"
                     "A pager in its programming cradle on a pseudo-terminal. Connect the editor\n"
                     "to the device it prints (or to --link PATH) with --port.\n"
                     "\n"
                     "  --family wide|alpha   pager family (default wide)\n"
                     "  --model N             model byte the pager reports (default 97 for wide,\n"
                     "                        98 for alpha; wide pagers are 97 or 100, alpha 98 or 101)\n"
                     "  --link PATH           also make PATH a symlink to the pager's device\n"
                     "  --state FILE          state file kept up to date (default ./pagersim-state.json);\n"
                     "                        an existing one is loaded at start\n"
                     "  --seed FILE           start from the pager memory in FILE (state file format)\n"
                     "  --fresh               start with a factory-new pager, ignoring the state file\n"
                     "  --password XXXX       lock the pager with this four-character password\n"
                     "  --batch               after each completed programming a new pager takes the\n"
                     "                        place of the last (the finished ones are kept in the\n"
                     "                        state file under \"programmed\")\n"
                     "  --verified-batch      with --batch: a new pager takes the place of the last only\n"
                     "                        once the programmer has read it back after programming it\n"
                     "  --line-speed          pace the line at 1200 baud 7E1 (8.3 ms per character)\n"
                     "  --link-mask N         record data mask (default the build setting "
                     "%s"
                     ")\n"
                     "  --quiet               print only the device path\n"
                     "  --version             show the version and exit\n"
                     "\n"
                     "Faults, for tests of the editor:\n"
                     "  --silent-stx N        leave the first N STX bytes unanswered\n"
                     "  --no-ack LETTERS      answer these command letters (of B E F G H) with NAK\n"
                     "  --verdict V           entry verdict sent instead of the right one: ACK, I, J, K\n"
                     "                        or a byte value\n"
                     "  --bad-checksum ADDR   send the read record at ADDR with a wrong checksum\n"
                     "  --lower-case ADDR     send the read record at ADDR in lower-case hex\n"
                     "  --extra-record        include the record at 0x00F0 in the answer to \"H\"\n"
                     "  --silent-after N      answer nothing after N received bytes\n"
                     "  --drop-after N        close the line after N received bytes, then offer a new one\n"
                     "  --refuse-clock        answer the clock record's transfer with NAK\n"
                     "  --store-wrong ADDR    acknowledge every write but store the byte at ADDR wrong\n"
                     "\n"
                     "Numbers may be given in decimal or as 0x.. hex. The pager's memory, password,\n"
                     "what it received and every fault it saw are in the state file. SIGINT or\n"
                     "SIGTERM ends the program cleanly.\n";

// The signal handler sets this and the loops in run and read_line test it. volatile sig_atomic_t
// is the type a handler may write while the main flow reads it.
volatile std::sig_atomic_t stop_requested = 0;
// Set once the main loop serves the line: a signal then asks it to end
// after its last save (its saves are of the state it has made itself). Until
// then (loading a state or seed file of any size, the first save) a signal
// ends the program at once, leaving the state file as it was.
volatile std::sig_atomic_t serving = 0;
// The handler writes a byte here so that poll in run returns even when the signal lands just after
// the loop has tested the flag. The byte is not read back: one wake-up is enough, as the loop then
// ends.
int wake_pipe[2] = {-1, -1};

// Serves all four stop signals in two ways, chosen by serving. Before the line is served it
// restores the default action and raises the signal again, so the parent process sees a death by
// that signal; afterwards it only leaves a request for the main loop.
void on_stop(int sig) {
    if (serving == 0) {
        files::remove_unfinished();  // a save in progress
        std::signal(sig, SIG_DFL);
        std::raise(sig);  // delivered as the handler returns
        return;
    }
    // The flag goes up before the byte is written, so whoever is woken by the pipe already finds
    // it set. The result of the write is ignored on purpose: if the pipe is full, it is readable
    // anyway.
    stop_requested = 1;
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_pipe[1], &b, 1);
}

// What the command line asked for, with the defaults in place. A model of -1 means "not given" and
// is settled at the end of parse; a drop_after of -1 leaves that fault off.
struct Options {
    sim::Family family = sim::Family::wide;
    int model = -1;
    std::string link, state = "pagersim-state.json", seed, password;
    bool fresh = false, batch = false, verified_batch = false, line_speed = false, quiet = false,
         version = false, has_password = false;
    // The parentheses keep a build setting that is an expression in one piece before it is cut to
    // a byte.
    int mask = (PAGER_LINK_MASK)&0xFF;
    long drop_after = -1;
    sim::Faults faults;
};

// Base 0 lets strtol choose by prefix: "64" and "0x40" both give 64, while a leading zero means
// octal, so "010" gives 8. Empty text, trailing characters and overflow are refused, and out is
// then left untouched.
bool parse_number(const char* text, long& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0') return false;
    out = v;
    return true;
}

// Turns the option's text into the byte to send, or -1 when it is not acceptable: "ACK" gives 6,
// "J" gives 74 and "0x15" gives 21.
int parse_verdict(const std::string& v) {
    if (v == "ACK") return 6;
    if (v.size() == 1 && (v == "I" || v == "J" || v == "K")) return v[0];
    long n = 0;
    return parse_number(v.c_str(), n) && n >= 0 && n <= 255 ? static_cast<int>(n) : -1;
}

// False (after a message) when the command line is wrong.
bool parse(int argc, char** argv, Options& o, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument whatever it looks like and moves the loop past it, so "--link
        // --quiet" makes "--quiet" the path.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        // The number is stored before its range is checked, so out may hold a refused value. That
        // has no effect, because a false result ends parse and main then drops the options.
        auto number = [&](long& out, long lo, long hi) {
            const char* v = nullptr;
            return value(v) && parse_number(v, out) && out >= lo && out <= hi;
        };
        const char* v = nullptr;
        long n = 0;
        // In the branches below the comma operator first settles ok and then stores the value, so
        // a store also happens after a failed check; the test after the chain turns that into an
        // error. Both v and n start afresh for each argument, so no value carries over from the
        // option before.
        bool ok = true;
        if (a == "--help" || a == "-h")
            help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--family")
            ok = value(v) && (std::string(v) == "wide" || std::string(v) == "alpha"),
            o.family = ok && std::string(v) == "alpha" ? sim::Family::alpha : sim::Family::wide;
        else if (a == "--model")
            ok = number(n, 0, 255), o.model = static_cast<int>(n);
        else if (a == "--link")
            ok = value(v), o.link = ok ? v : "";
        else if (a == "--state")
            ok = value(v) && *v != '\0', o.state = ok ? v : "";
        else if (a == "--seed")
            ok = value(v), o.seed = ok ? v : "";
        else if (a == "--fresh")
            o.fresh = true;
        else if (a == "--password")
            ok = value(v) && std::strlen(v) == 4, o.password = ok ? v : "", o.has_password = true;
        else if (a == "--batch")
            o.batch = true;
        else if (a == "--verified-batch")
            o.verified_batch = true;
        else if (a == "--refuse-clock")
            o.faults.refuse_clock = true;
        else if (a == "--store-wrong")
            ok = number(n, 0, 0xFFFF), o.faults.store_wrong_at = static_cast<int>(n);
        else if (a == "--line-speed")
            o.line_speed = true;
        else if (a == "--link-mask")
            ok = number(n, 0, 255), o.mask = static_cast<int>(n);
        else if (a == "--quiet")
            o.quiet = true;
        else if (a == "--silent-stx")
            ok = number(n, 0, 1000000), o.faults.silent_stx = static_cast<int>(n);
        else if (a == "--no-ack")
            ok = value(v), o.faults.no_ack = ok ? v : "";
        else if (a == "--verdict")
            ok = value(v) && parse_verdict(v) >= 0, o.faults.verdict = ok ? parse_verdict(v) : -1;
        else if (a == "--bad-checksum")
            ok = number(n, 0, 0xFFFF), o.faults.bad_checksum_at = static_cast<int>(n);
        else if (a == "--lower-case")
            ok = number(n, 0, 0xFFFF), o.faults.lower_case_at = static_cast<int>(n);
        else if (a == "--extra-record")
            o.faults.extra_record = true;
        else if (a == "--silent-after")
            ok = number(n, 0, 1L << 40), o.faults.silent_after = n;
        else if (a == "--drop-after")
            ok = number(n, 1, 1L << 40), o.drop_after = n;
        else {
            std::fprintf(stderr, "pagersim: unknown option %s (see --help)\n", a.c_str());
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "pagersim: bad or missing value for %s (see --help)\n", a.c_str());
            return false;
        }
    }
    // Settled after the loop so that --family and --model may come in either order. The option
    // accepts only 0 to 255, so a negative value can only be the default.
    if (o.model < 0) o.model = o.family == sim::Family::wide ? 97 : 98;
    return true;
}

// Ties the pty, the pager engine and the state file together: bytes read from the line go to the
// engine, its replies go back out, and changes are saved. start must succeed before run is called.
// While the line is served the engine's memory is the live copy, and state_.memory is brought up
// to date only in save.
class Simulator {
public:
    explicit Simulator(const Options& o) : o_(o), engine_(o.family, o.model, o.mask, o.faults) {}

    bool start() {
        std::string error;
        if (!o_.fresh) {
            // A seed wins over the state file. A seed is loaded without first looking whether it
            // exists, so a missing one is an error, while a missing state file just means starting
            // with no earlier state. With --fresh the state file is skipped but a seed is still
            // loaded.
            const std::string from = !o_.seed.empty() ? o_.seed : o_.state;
            if (!o_.seed.empty() || ::access(o_.state.c_str(), F_OK) == 0) {
                if (!sim::load_state(from, state_, error)) return fail(error);
            }
        } else if (!o_.seed.empty() && !sim::load_state(o_.seed, state_, error)) {
            return fail(error);
        }
        // Applied after loading, so it replaces whatever password the file held; the other fields
        // of the loaded memory stay as they are.
        if (o_.has_password) state_.memory.password = o_.password;
        engine_.memory = state_.memory;
        // Saving before the line opens reports an unwritable state path before any device is
        // announced, and means the state file is there by the time the device path is printed.
        if (!save()) return false;
        return open_line();
    }

    // Serves the line until a stop is requested and returns the exit status: 0 after a requested
    // stop, 1 when poll fails or a dropped line cannot be opened again.
    int run() {
        serving = 1;
        while (stop_requested == 0) {
            // Built anew on each pass because drop_line can replace the pty, and with it the
            // descriptor.
            pollfd p[2] = {{pty_.fd(), POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
            const int rc = ::poll(p, 2, silence_ms);
            // An interrupted poll is no error; the loop goes round and tests the stop flag. fail
            // returns false, so this expression prints the message and yields 1.
            if (rc < 0 && errno != EINTR) return fail(std::string("poll: ") + std::strerror(errno)) ? 0 : 1;
            // The timeout starts over with each poll, so getting here means the line has been
            // quiet for the full three seconds. after_exchange then saves if the engine recorded a
            // dropped exchange; a pager at rest causes no write.
            if (rc == 0) {
                engine_.on_silence();
                after_exchange();
                continue;
            }
            // The wake pipe's own result is not looked at: its only task is to end the poll, and
            // the loop condition does the rest.
            if ((p[0].revents & POLLIN) != 0) {
                if (!read_line()) return 1;
            } else if ((p[0].revents & (POLLHUP | POLLERR)) != 0) {
                // Cannot happen while the slave is held open; wait instead of spinning.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        save();
        return 0;
    }

private:
    // Returns false so that a caller can report and leave in one statement.
    bool fail(const std::string& error) {
        std::fprintf(stderr, "pagersim: %s\n", error.c_str());
        return false;
    }

    // Runs at the start and again after each drop. The device is printed each time because a new
    // pty may have another name.
    bool open_line() {
        std::string error;
        if (!pty_.open(o_.link, error)) return fail(error);
        if (o_.quiet) {
            std::printf("%s\n", pty_.device().c_str());
        } else {
            std::printf("pagersim: %s pager, model byte %d, in its cradle at %s\n",
                        o_.family == sim::Family::wide ? "wide-area" : "alpha", o_.model,
                        pty_.device().c_str());
            if (!o_.link.empty()) std::printf("pagersim: linked at %s\n", o_.link.c_str());
            std::printf("pagersim: state in %s\n", o_.state.c_str());
        }
        // When stdout is a pipe it is buffered in full, and a script waiting for the device path
        // would otherwise not see it while the simulator runs.
        std::fflush(stdout);
        return true;
    }

    // Feeds one burst of at most 256 bytes to the engine. It returns false only when the line was
    // dropped and could not be opened again; read errors are waited out.
    bool read_line() {
        unsigned char buf[256];
        const ssize_t n = ::read(pty_.fd(), buf, sizeof buf);
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
            // The pause keeps run from spinning when poll goes on reporting a descriptor that
            // gives no data.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return true;
        }
        // Testing the flag for each byte lets a stop take effect in the middle of a burst, which
        // matters when replies are paced; the rest of the buffer is then discarded.
        for (ssize_t i = 0; i < n && stop_requested == 0; ++i) {
            received_ += 1;
            // A byte has fully arrived one character time after it shows up.
            // The sender paces its own bytes (a real port does; a pty hands a
            // whole burst over at once), so no backlog is charged here:
            // otherwise an answer to a burst would come long after the
            // sender stopped waiting for it.
            if (o_.line_speed) rx_done_ = Clock::now() + char_time;
            send(engine_.on_byte(buf[i]));
            // The byte that triggers the drop is still answered first. With a limit of 10 and a
            // burst of 20, bytes 11 to 20 are lost with the line. received_ is not reset, so the
            // equality holds once and the new line is not dropped in turn.
            if (o_.drop_after > 0 && received_ == o_.drop_after) return drop_line();
        }
        // Done once per burst, after its replies have left, so the sender does not wait for a save
        // before it gets its answer.
        after_exchange();
        return true;
    }

    // Replies leave at line speed when asked: never before the byte that
    // caused them has fully arrived, one character time apart. Otherwise an
    // answer goes out at once, in one piece.
    void send(const std::string& reply) {
        if (!o_.line_speed) {
            write_out(reply.data(), reply.size());
            return;
        }
        for (const char c : reply) {
            // Waits for the later of two moments: the request fully in, and the previous character
            // fully out. A byte seen at 0 ms lets a three-character reply leave at about 8.3, 16.7
            // and 25 ms.
            const auto at = std::max(rx_done_, tx_free_);
            std::this_thread::sleep_until(at);
            // Counting from the actual time after a late wake-up keeps the full gap to the next
            // character, instead of bunching characters to catch up.
            tx_free_ = std::max(at, Clock::now()) + char_time;
            write_out(&c, 1);
        }
    }

    // Writes all of it unless the line stays full for two seconds.
    void write_out(const char* data, std::size_t size) {
        // The limit is 200 waits of at most 10 ms each, counted over the whole call. An
        // interrupted write counts as a wait too.
        for (int stalls = 0; size > 0 && stalls < 200;) {
            const ssize_t n = ::write(pty_.fd(), data, size);
            if (n > 0) {
                data += n;
                size -= static_cast<std::size_t>(n);
                continue;
            }
            // Any other error gives up the rest of the reply without a message; the main loop goes
            // on.
            if (n < 0 && errno != EAGAIN && errno != EINTR) return;
            ++stalls;
            pollfd p{pty_.fd(), POLLOUT, 0};
            ::poll(&p, 1, 10);
        }
    }

    // The entry goes straight into the engine's list, which does not mark the engine as changed,
    // so the save is made here. on_silence discards a transfer or password frame that the break
    // cut in two.
    bool drop_line() {
        engine_.faults.push_back("line closed after byte " + std::to_string(received_) + " (fault injected)");
        engine_.on_silence();
        save();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return open_line();
    }

    void after_exchange() {
        // Both flags are fetched on every call, whether or not the mode uses them, because
        // fetching clears them and an old one must not count for a later pager.
        const bool completed = engine_.take_completed();
        const bool read_back = engine_.take_read_back();
        // Plain --batch swaps when the clock record has been written; with --verified-batch the
        // swap waits for the message memory to be read after that. Without --batch neither flag
        // has an effect.
        if (o_.batch && (o_.verified_batch ? read_back : completed)) {
            // The finished memory must be copied before it is replaced, and the count in the
            // message includes it. Only the memory is exchanged: the engine's place in the
            // protocol and its logs carry on. The password option is applied again, since it was
            // set on the former memory only.
            state_.programmed.push_back(engine_.memory);
            engine_.memory = sim::factory_memory();
            if (o_.has_password) engine_.memory.password = o_.password;
            engine_.received.push_back("batch: pager " + std::to_string(state_.programmed.size()) +
                                       " done, a new pager is in the cradle");
            save();
            return;
        }
        if (engine_.take_changed()) save();
    }

    bool save() {
        // Copies the live memory first; without this the file would get the memory as it was at
        // the last save.
        state_.memory = engine_.memory;
        std::string error;
        if (!sim::save_state(o_.state, state_, o_.family, o_.model, engine_, error)) return fail(error);
        return true;
    }

    Options o_;
    sim::PagerEngine engine_;
    sim::SimState state_;
    sim::CradlePty pty_;
    // Counts over all lines opened in this run, not per line.
    long received_ = 0;
    // Used only with --line-speed. Both start at the clock's epoch, so the first reply waits for
    // nothing but the byte that caused it.
    Clock::time_point rx_done_{}, tx_free_{};
};

}  // namespace

// Exits with 2 for a wrong command line, 1 when starting or serving fails, and 0 otherwise. Help
// is shown only after the whole line has parsed, so a bad option beside --help still gives 2.
int main(int argc, char** argv) {
    Options o;
    bool help = false;
    // The state holds the pager's password: no core file. A file-size limit
    // makes a save fail (with a message) instead of killing the program.
    process::keep_secrets_and_writes_safe();
    if (!parse(argc, argv, o, help)) return 2;
    if (help) {
        std::printf(usage, PAGER_LINK_MASK_TEXT);
        return 0;
    }
    if (o.version) {
        std::printf("pagersim %s\n", PAGER_VERSION);
        return 0;
    }
    // The pipe must exist before the handlers are installed, because on_stop writes to it. It is
    // non-blocking so that a full pipe cannot hang the handler.
    if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
    struct sigaction sa {};
    sa.sa_handler = on_stop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGQUIT, &sa, nullptr);
    // With the signal ignored, printing to a closed pipe fails with an error instead of ending the
    // program.
    std::signal(SIGPIPE, SIG_IGN);

    Simulator simulator(o);
    if (!simulator.start()) return 1;
    return simulator.run();
}
