// The programs' subcommands run as a script runs them: no terminal, standard
// output and standard error apart, a working directory and environment of
// the test's choosing, and a bounded time.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program with posix_spawn, collects its two output streams through pipes until both
// reach end of file or a deadline passes, then reaps it. run_command does all this in one blocking
// call: a CommandSetup goes in, merged_environment and c_string_list turn it into the
// null-terminated arrays that the spawn needs, and a CommandRun comes out. The process's own
// environ is only read, so a setup never changes the test's environment.
extern char** environ;

namespace e2e {

struct CommandRun {
    int status = -1;  // the exit status; 128 + signal when killed; -1 when it had to be stopped
    std::string out;  // standard output
    std::string err;  // standard error
};

struct CommandSetup {
    std::string dir = ".";                 // working directory
    std::vector<std::string> env;          // NAME=VALUE added to (or replacing in) the test's own
    std::string stdin_path = "/dev/null";  // standard input
    std::string stdout_path;               // standard output to this file (/dev/full); empty: kept in `out`
    std::chrono::milliseconds timeout = std::chrono::seconds(60);
};

// An inherited entry is dropped when its name, compared up to and including '=', matches one in
// extra: FOO=2 replaces FOO=1 but leaves FOOBAR=1. Each extra entry must contain '=', or the
// compared length wraps to 0 and matches everything. NO_COLOR is passed on only when extra sets
// it.
inline std::vector<std::string> merged_environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string& x : extra)
            replaced |= entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!replaced && entry.rfind("NO_COLOR=", 0) != 0) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The pointers borrow the strings' own buffers, so the vector must outlive the result and stay
// unchanged while it is in use.
inline std::vector<char*> c_string_list(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

inline CommandRun run_command(std::vector<std::string> argv, const CommandSetup& setup = {}) {
    CommandRun run;
    int out_pipe[2], err_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, setup.dir.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, setup.stdin_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
    if (!setup.stdout_path.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, setup.stdout_path.c_str(), O_WRONLY, 0);
    std::vector<std::string> env = merged_environment(setup.env);
    std::vector<char*> args = c_string_list(argv);
    std::vector<char*> envp = c_string_list(env);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    if (rc != 0) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        run.err = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + setup.timeout;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open_pipes = 2;
    bool timed_out = false;
    while (open_pipes > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buf[4096];
            const ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
            if (got > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(got));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open_pipes;
            }
        }
    }
    for (const pollfd& p : fds)
        if (p.fd >= 0) ::close(p.fd);
    if (timed_out) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (timed_out) return run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    // A last line without a newline still counts: "a\n\nb" gives "a", "" and "b", while "a\n"
    // gives just "a".
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace e2e
