// Measures an editor on a terminal of its own: a pseudo-terminal of 80 x 25
// cells (TERM=xterm-256color unless TERM_FOR_BENCH says otherwise) whose
// output this program reads and counts.
//
//   terminal_bench [--runs N] [--idle SECONDS] [--dir DIR] PROGRAM [ARGS...]
//
// It reports
// - start-up: from the fork before exec to the first output, to the end of
//   the first frame (the first 300 ms of quiet), and to the end of the first
//   form page (the first quiet after the output names "ADDRESS 1");
// - the bytes sent to the terminal for a page change (PgUp, then PgDn back)
//   and for single digits typed into the first field, against the bytes of a
//   whole first frame;
// - the CPU time the program uses while it waits at a form page for a key
//   (from /proc/PID/stat), and what it writes meanwhile.
// The program is ended with SIGTERM; its exit status is reported.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int quiet_ms = 300;
constexpr int give_up_ms = 10000;

struct Child {
    pid_t pid = -1;
    int fd = -1;
    Clock::time_point started;
};

Child start(const std::string& dir, const std::vector<std::string>& command) {
    Child c;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    c.started = Clock::now();
    c.pid = ::forkpty(&c.fd, nullptr, nullptr, &ws);
    if (c.pid == 0) {
        if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(126);
        const char* term = std::getenv("TERM_FOR_BENCH");
        ::setenv("TERM", term != nullptr ? term : "xterm-256color", 1);
        std::vector<char*> argv;
        std::vector<std::string> args = command;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return c;
}

// What the program wrote until it has been quiet for quiet_ms (or until
// give_up_ms have passed).
struct Burst {
    std::string bytes;
    Clock::time_point first{}, last{};
    bool timed_out = false;
};

Burst read_burst(const Child& c, int quiet = quiet_ms) {
    Burst b;
    const auto deadline = Clock::now() + std::chrono::milliseconds(give_up_ms);
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline) {
            b.timed_out = true;
            return b;
        }
        pollfd p{c.fd, POLLIN, 0};
        const int wait =
            b.bytes.empty()
                ? static_cast<int>(
                      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count())
                : quiet;
        const int rc = ::poll(&p, 1, wait);
        if (rc == 0 && !b.bytes.empty()) return b;
        if (rc <= 0) continue;
        char buf[4096];
        const ssize_t n = ::read(c.fd, buf, sizeof buf);
        if (n <= 0) return b;  // the program has ended
        if (b.bytes.empty()) b.first = Clock::now();
        b.last = Clock::now();
        b.bytes.append(buf, static_cast<std::size_t>(n));
    }
}

// Waits until the output has named `marker` and then gone quiet.
Burst read_until(const Child& c, const std::string& marker) {
    Burst all;
    for (int i = 0; i < 20; ++i) {
        Burst b = read_burst(c);
        if (all.bytes.empty()) all.first = b.first;
        if (!b.bytes.empty()) all.last = b.last;
        all.bytes += b.bytes;
        if (b.timed_out || b.bytes.empty() || all.bytes.find(marker) != std::string::npos) {
            all.timed_out = b.timed_out;
            return all;
        }
    }
    return all;
}

// With BENCH_DUMP set, every burst is shown on stderr, escapes made visible.
void dump(const char* what, const std::string& bytes) {
    if (std::getenv("BENCH_DUMP") == nullptr) return;
    std::fprintf(stderr, "--- %s (%zu bytes)\n", what, bytes.size());
    for (const unsigned char ch : bytes) {
        if (ch == 27)
            std::fputs("\\e", stderr);
        else if (ch < 32 || ch == 127)
            std::fprintf(stderr, "\\x%02x", ch);
        else
            std::fputc(ch, stderr);
    }
    std::fputc('\n', stderr);
}

void send(const Child& c, const std::string& keys) {
    [[maybe_unused]] const ssize_t n = ::write(c.fd, keys.data(), keys.size());
}

// The program's CPU time in seconds: from the scheduler's account in
// nanoseconds where the kernel keeps one, else from the clock ticks of stat.
double cpu_of(pid_t pid) {
    std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long run_ns = 0;
    if (sched >> run_ns) return static_cast<double>(run_ns) / 1e9;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Fields after the name start at 3 (state); utime is 14, stime 15.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

int stop(Child& c) {
    if (c.pid <= 0) return -1;
    ::kill(c.pid, SIGTERM);
    // Drain what the program writes while it gives the terminal back.
    for (int i = 0; i < 50; ++i) {
        pollfd p{c.fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) break;
        char buf[4096];
        if (::read(c.fd, buf, sizeof buf) <= 0) break;
    }
    int raw = 0;
    ::waitpid(c.pid, &raw, 0);
    ::close(c.fd);
    c.pid = -1;
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    return WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
}

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const char* const page_marker = "ADDRESS 1";
const char* const pgup = "\033[5~";
const char* const pgdn = "\033[6~";

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    double idle_s = 10;
    std::string dir;
    std::vector<std::string> command;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (command.empty() && a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (command.empty() && a == "--idle" && i + 1 < argc)
            idle_s = std::atof(argv[++i]);
        else if (command.empty() && a == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else
            command.push_back(a);
    }
    if (command.empty()) {
        std::fprintf(stderr,
                     "usage: terminal_bench [--runs N] [--idle SECONDS] [--dir DIR] PROGRAM [ARGS...]\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);

    // Start-up, several times.
    std::vector<double> first_out, first_frame, first_page;
    std::size_t frame_bytes = 0, page_bytes = 0;
    for (int r = 0; r < runs; ++r) {
        Child c = start(dir, command);
        const Burst frame = read_burst(c);
        const Burst page =
            frame.bytes.find(page_marker) != std::string::npos ? frame : read_until(c, page_marker);
        if (frame.bytes.empty() || page.bytes.find(page_marker) == std::string::npos) {
            std::fprintf(stderr, "terminal_bench: no form page from %s (is zendomar.sys in the folder?)\n",
                         command[0].c_str());
            stop(c);
            return 1;
        }
        first_out.push_back(ms_between(c.started, frame.first));
        first_frame.push_back(ms_between(c.started, frame.last));
        first_page.push_back(ms_between(c.started, page.last));
        frame_bytes = frame.bytes.size();
        page_bytes = &page == &frame ? frame.bytes.size() : page.bytes.size();
        stop(c);
    }
    std::printf("start-up (median of %d): first output %.1f ms, first frame complete %.1f ms (%zu bytes), "
                "first form page complete %.1f ms (%zu bytes in its burst)\n",
                runs, median(first_out), median(first_frame), frame_bytes, median(first_page), page_bytes);

    // One run for the rest.
    Child c = start(dir, command);
    const Burst frame = read_until(c, page_marker);
    dump("start-up", frame.bytes);

    std::vector<double> change;
    for (int i = 0; i < 3; ++i) {
        send(c, pgup);
        const Burst up = read_burst(c);
        send(c, pgdn);
        const Burst down = read_burst(c);
        dump("PgUp", up.bytes);
        dump("PgDn", down.bytes);
        change.push_back(static_cast<double>(up.bytes.size()));
        change.push_back(static_cast<double>(down.bytes.size()));
        if (i == 0)
            std::printf(
                "page change: PgUp (page 1 -> 2) %zu bytes in %.1f ms, PgDn (back to page 1) %zu bytes\n",
                up.bytes.size(), up.bytes.empty() ? 0.0 : ms_between(up.first, up.last), down.bytes.size());
    }
    std::printf("page change: median %.0f bytes over %zu changes (a whole frame at start-up: %zu bytes)\n",
                median(change), change.size(), frame_bytes);

    std::vector<double> digit;
    for (const char* d : {"1", "2", "3", "4"}) {
        send(c, d);
        const Burst typed = read_burst(c);
        dump(d, typed.bytes);
        digit.push_back(static_cast<double>(typed.bytes.size()));
    }
    std::printf("one digit typed into a field: %.0f %.0f %.0f %.0f bytes\n", digit[0], digit[1], digit[2],
                digit[3]);

    // Waiting at a form page for a key.
    const double cpu0 = cpu_of(c.pid);
    const auto t0 = Clock::now();
    std::size_t idle_bytes = 0;
    while (ms_between(t0, Clock::now()) < idle_s * 1000) {
        pollfd p{c.fd, POLLIN, 0};
        if (::poll(&p, 1, 200) > 0) {
            char buf[4096];
            const ssize_t n = ::read(c.fd, buf, sizeof buf);
            if (n > 0) idle_bytes += static_cast<std::size_t>(n);
        }
    }
    const double cpu1 = cpu_of(c.pid);
    const double wall = ms_between(t0, Clock::now()) / 1000;
    std::printf("waiting at a form page for a key: %.1f s, cpu %.6f s (%.4f %% of one core), "
                "%zu bytes written meanwhile\n",
                wall, cpu1 - cpu0, 100 * (cpu1 - cpu0) / wall, idle_bytes);
    std::printf("exit status after SIGTERM: %d\n", stop(c));
    return 0;
}
