// pagersim: a virtual pager in its programming cradle, on a pseudo-terminal.
#include "cradle_pty.h"
#include "pager_engine.h"
#include "sim_options.h"
#include "state_file.h"

#include "platform/files.h"
#include "platform/process.h"
#include "platform/program_version.h"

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

class Simulator {
public:
    explicit Simulator(const sim::Options& o) : o_(o), engine_(o.family, o.model, o.mask, o.faults) {}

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

    sim::Options o_;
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

int main(int argc, char** argv) {
    // The state holds the pager's password: no core file. A file-size limit
    // makes a save fail (with a message) instead of killing the program.
    process::keep_secrets_and_writes_safe();
    const sim::ParsedOptions parsed = sim::parse_options(argc, argv, (PAGER_LINK_MASK)&0xFF);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pagersim: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const sim::Options& o = parsed.options;
    if (o.help) {
        std::fputs(parsed.usage.c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::fputs(version_text("pagersim", program_version()).c_str(), stdout);
        return 0;
    }
    if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
    struct sigaction sa {};
    sa.sa_handler = on_stop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGQUIT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    Simulator simulator(o);
    if (!simulator.start()) return 1;
    return simulator.run();
}
