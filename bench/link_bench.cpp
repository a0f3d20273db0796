// Measures reading and programming one pager through the real read/write
// dialogue against a pager on a serial device (pagersim --line-speed on its
// pseudo-terminal), and compares the time with the floor the protocol sets:
// every character on the line at 1200 baud 7E1 (10 bits) plus the pauses the
// protocol prescribes. Also measures the CPU time the link uses while it
// waits: on a silent line, on a line whose other side has gone, in the entry
// handshake nobody answers, in a counted pause and in a millisecond delay.
//
//   link_bench --port DEVICE [--runs N] [--no-send-pacing] [--no-discard] [--checks DIR]
//   link_bench --idle SECONDS
//
// A pseudo-terminal does not pace what the program writes (tcdrain returns at
// once), so unless --no-send-pacing is given every byte the program sends is
// held for one character time, as a 1200-baud port holds it. --no-discard
// skips the port's dropping of stale input before each exchange (in a run
// without faults nothing stale ever waits), to show what that costs.
// --checks DIR also programs the pager once verified (read back and
// compared) and once after a backup into DIR, to show what each adds.

#include "dialogue/read_write_dialogue.h"
#include "image/defaults.h"
#include "image/model.h"
#include "image/pager_image.h"
#include "link/entry.h"
#include "link/serial_line.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/serial.h"
#include "platform/timing.h"
#include "support/scripted_keys.h"
#include "tui/system_settings.h"
#include "workflow/pager_steps.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double char_seconds = 10.0 / 1200.0;  // start, 7 data, parity, stop

// The pauses the protocol prescribes, as counts and as milliseconds.
struct Pauses {
    long counts = 0;
    long ms = 0;
    double seconds() const { return counts * pause_us_per_count / 1e6 + ms / 1000.0; }
};

// The pager family the bench is built for (link_bench_alpha or link_bench_wide).
constexpr bool alpha_family = BENCH_ALPHA != 0;

// Reading one unlocked pager: entry handshake ("A" echo paused 20,000 counts
// in the alpha family too), "F" and "H" with 1,000 counts each.
Pauses read_floor_pauses() {
    Pauses p;
    p.counts = 20000 + (alpha_family ? 20000 : 0) + 2 * 1000;
    return p;
}

// Programming one unlocked pager without a new password: the entry
// handshake, "E", "G", "E" with 1,000 counts each, 17 data records with
// 50,000 counts each, the alpha family's 20,000-count pauses after the
// model byte and the three acknowledgements and its 1,000 ms after the
// message memory; the dialogue's six 2,000 ms pauses (system data, messages,
// hours, minutes, weekday, clock record).
Pauses write_floor_pauses() {
    Pauses p;
    p.counts = 20000 + 3 * 1000 + 17 * 50000 + (alpha_family ? 4 * 20000 : 0);
    p.ms = 6 * 2000 + (alpha_family ? 1000 : 0);
    return p;
}

// The serial device with what crossed it counted, and each sent byte held
// for one character time as the real port holds it.
class MeteredLine : public serial::Line {
public:
    bool pace_sends = true;
    bool discard_waits = true;  // false: as if nothing stale were ever waiting
    long sent = 0, received = 0, timeouts = 0;

    bool open(const std::string& path) { return port_.open(path) == serial::OpenError::ok; }
    void reset_counts() { sent = received = timeouts = 0; }

    bool send(std::uint8_t byte) override {
        if (pace_sends) {
            const auto start = std::max(Clock::now(), tx_free_);
            std::this_thread::sleep_until(start);
            tx_free_ = start + std::chrono::microseconds(static_cast<long>(char_seconds * 1e6));
        }
        const bool ok = port_.send(byte);
        if (pace_sends) std::this_thread::sleep_until(tx_free_);
        ++sent;
        return ok;
    }
    void discard_input() override {
        if (discard_waits) port_.discard_input();
    }
    int receive(unsigned timeout_ms) override {
        const int b = port_.receive(timeout_ms);
        if (b == serial::none)
            ++timeouts;
        else
            ++received;
        return b;
    }

private:
    serial::Port port_;
    Clock::time_point tx_free_{};
};

// The real clock, with the total of the sleeps the program asked for.
class RecordingTime : public tim::TimeSource {
public:
    std::uint64_t slept_us = 0;

    void sleep_us(std::uint64_t us) override {
        slept_us += us;
        timespec left{static_cast<std::time_t>(us / 1000000U), static_cast<long>((us % 1000000U) * 1000U)};
        while (::nanosleep(&left, &left) != 0) {}
    }
    tim::ClockTime now() override {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        return tim::ClockTime{local.tm_hour, local.tm_min, local.tm_sec, local.tm_wday};
    }
    std::uint64_t monotonic_us() override {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count());
    }
};

// Keys handed over only when the dialogue asks for one; none is ever
// "waiting", so the entry handshake is never cut short.
class AnswerKeys : public kbd::KeySource {
public:
    void type(const std::string& s) {
        for (const char c : s) bytes_.push_back(static_cast<unsigned char>(c));
    }
    int read_byte() override {
        if (bytes_.empty()) throw kbd::ScriptedKeys::ScriptExhausted();
        const int b = bytes_.front();
        bytes_.pop_front();
        return b;
    }
    bool key_waiting() override { return false; }
    bool empty() const { return bytes_.empty(); }

private:
    std::deque<int> bytes_;
};

// After a given moment a key is waiting (it ends the entry handshake).
class KeyAfter : public kbd::KeySource {
public:
    explicit KeyAfter(Clock::time_point at) : at_(at) {}
    int read_byte() override { return 27; }
    bool key_waiting() override { return Clock::now() >= at_; }

private:
    Clock::time_point at_;
};

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

bool screen_shows(const char* text) {
    for (int row = 1; row <= con::screen_height; ++row) {
        std::string line;
        for (int col = 1; col <= con::screen_width; ++col) line += static_cast<char>(con::cell(col, row).ch);
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

struct Result {
    const char* what;
    int rc = 0;
    bool passed = false;
    double wall = 0, cpu = 0;
    long sent = 0, received = 0, timeouts = 0;
    double slept = 0;
    Pauses floor_pauses;
    double line_floor() const { return static_cast<double>(sent + received) * char_seconds; }
    double floor() const { return line_floor() + floor_pauses.seconds(); }
};

// What a write with a check adds to the floor of a write: verification
// enters the pager again and reads it; a backup reads it in the same
// command mode before the write.
enum class Check { none, verify, backup };

Pauses floor_pauses_of(int rdwrt, Check check) {
    Pauses p = rdwrt == 0 ? read_floor_pauses() : write_floor_pauses();
    if (check == Check::verify) p.counts += read_floor_pauses().counts;
    if (check == Check::backup) p.counts += 2 * 1000;
    return p;
}

Result run_dialogue(const char* what, int rdwrt, const std::string& keys, MeteredLine& line,
                    RecordingTime& clock, AnswerKeys& answers, Check check = Check::none) {
    Result r;
    r.what = what;
    r.floor_pauses = floor_pauses_of(rdwrt, check);
    con::reset();
    answers.type(keys);
    line.reset_counts();
    clock.slept_us = 0;
    const double cpu0 = cpu_seconds();
    const auto t0 = Clock::now();
    r.rc = pager_rdwrt(rdwrt);
    r.wall = since(t0);
    r.cpu = cpu_seconds() - cpu0;
    r.sent = line.sent;
    r.received = line.received;
    r.timeouts = line.timeouts;
    r.slept = static_cast<double>(clock.slept_us) / 1e6;
    const bool steps_ok = !screen_shows("FAILED");
    r.passed = steps_ok && answers.empty() && (rdwrt == 0 ? r.rc == 1 : r.rc == 13);
    return r;
}

void print(const Result& r) {
    std::printf("%-6s %s  wall %7.3f s  floor %7.3f s (line %6.3f s for %ld+%ld chars, pauses %6.3f s)  "
                "ratio %.3f  over floor %6.3f s  cpu %.3f s  slept %.3f s  time-outs %ld\n",
                r.what, r.passed ? "ok  " : "FAIL", r.wall, r.floor(), r.line_floor(), r.sent, r.received,
                r.floor_pauses.seconds(), r.wall / r.floor(), r.wall - r.floor(), r.cpu, r.slept, r.timeouts);
}

int bench_line(const std::string& device, int runs, bool pace, bool discard_waits,
               const std::string& checks_dir) {
    MeteredLine line;
    line.pace_sends = pace;
    line.discard_waits = discard_waits;
    if (!line.open(device)) {
        std::fprintf(stderr, "link_bench: cannot open %s\n", device.c_str());
        return 1;
    }
    RecordingTime clock;
    AnswerKeys answers;
    tim::set_time_source(&clock);
    kbd::set_key_source(&answers);
    link_use_line(&line);

    load_default_settings();
    reset_pager_image();
    help_key_sel = 0;
    pauid = alpha_family ? 101 : 100;
    pajid = 100;
    factory_defaults();

    bool all_ok = true;
    for (int i = 0; i < runs; ++i) {
        // Read: the notice before contact, then the closing line.
        const Result rd = run_dialogue("read", 0, "\r ", line, clock, answers);
        print(rd);
        // Write one pager: the notice, one pager, two empty group passwords,
        // "Y"; a key to program the pager, then the closing line.
        const Result wr = run_dialogue("write", 1, "\r1\r\r\rY  ", line, clock, answers);
        print(wr);
        all_ok = all_ok && rd.passed && wr.passed;
        if (checks_dir.empty()) continue;
        // The same write verified, and the same write after a backup.
        set_programming_settings({true, ""});
        const Result vf =
            run_dialogue("write+verify", 1, "\r1\r\r\rY  ", line, clock, answers, Check::verify);
        print(vf);
        set_programming_settings({false, checks_dir});
        const Result bk =
            run_dialogue("write+backup", 1, "\r1\r\r\rY  ", line, clock, answers, Check::backup);
        print(bk);
        set_programming_settings({});
        std::printf("verify adds %6.3f s to the write (the read took %6.3f s, floor %6.3f s); "
                    "backup adds %6.3f s\n",
                    vf.wall - wr.wall, rd.wall, rd.floor(), bk.wall - wr.wall);
        all_ok = all_ok && vf.passed && bk.passed;
    }
    link_use_line(nullptr);
    kbd::set_key_source(nullptr);
    tim::set_time_source(nullptr);
    return all_ok ? 0 : 1;
}

// CPU used by `wait` (which should sleep for about `seconds`).
template <typename Wait>
void measure_idle(const char* what, double seconds, Wait wait) {
    const double cpu0 = cpu_seconds();
    const auto t0 = Clock::now();
    wait();
    const double wall = since(t0), cpu = cpu_seconds() - cpu0;
    std::printf("%-44s wall %6.3f s  cpu %8.6f s  (%.4f %% of one core; %.2f ms cpu per 10 s)\n", what, wall,
                cpu, 100.0 * cpu / wall, 1e4 * cpu / wall);
    (void)seconds;
}

int bench_idle(double seconds) {
    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    const int receives = std::max(1, static_cast<int>(seconds * 1000 / receive_timeout_ms));

    // Nobody answers: the device is there, the other side silent.
    link_use_line(nullptr);
    link_set_port_path(name);
    if (open_port() != 0) {
        std::fprintf(stderr, "link_bench: cannot open %s: %s\n", name, port_error().c_str());
        return 1;
    }
    measure_idle("receive on a silent line", seconds, [&] {
        for (int i = 0; i < receives; ++i) auxin();
    });
    {
        KeyAfter key(Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
        kbd::set_key_source(&key);
        measure_idle("entry handshake, no pager answering", seconds, [] { entry(); });
        kbd::set_key_source(nullptr);
    }
    // The other side has gone (pulled cable, simulator ended).
    ::close(master);
    ::close(slave);
    measure_idle("receive on a line whose other side closed", seconds, [&] {
        for (int i = 0; i < receives; ++i) auxin();
    });
    close_port();
    measure_idle("counted pause", seconds,
                 [&] { pause_counts(static_cast<long>(seconds * 1e6 / pause_us_per_count)); });
    measure_idle("millisecond delay", seconds, [&] { tim::delay_ms(static_cast<unsigned>(seconds * 1000)); });
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string device;
    int runs = 1;
    bool pace = true, discard_waits = true;
    double idle = -1;
    std::string checks_dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--port" && i + 1 < argc)
            device = argv[++i];
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--no-send-pacing")
            pace = false;
        else if (a == "--no-discard")
            discard_waits = false;
        else if (a == "--idle" && i + 1 < argc)
            idle = std::atof(argv[++i]);
        else if (a == "--checks" && i + 1 < argc)
            checks_dir = argv[++i];
        else {
            std::fprintf(stderr, "usage: link_bench --port DEVICE [--runs N] [--no-send-pacing] "
                                 "[--no-discard] [--checks DIR]\n"
                                 "       link_bench --idle SECONDS\n");
            return 2;
        }
    }
    if (idle > 0) return bench_idle(idle);
    if (device.empty()) {
        std::fprintf(stderr, "link_bench: --port DEVICE is needed\n");
        return 2;
    }
    return bench_line(device, runs, pace, discard_waits, checks_dir);
}
