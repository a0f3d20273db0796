// What the end-to-end tests share besides the terminal: a scratch folder,
// whole-file reads, bounded waits, and the virtual pager as a child process.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../support/scratch_dir.h"
#include "tmux_terminal.h"

namespace e2e {

using test_support::ScratchDir;

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Polls `ready` every 20 ms until it holds or `timeout` has passed.
template <typename Ready>
bool eventually(Ready ready, std::chrono::milliseconds timeout = default_timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// pagersim in its cradle in `dir` (dir/cradle, state dir/pager-state.json,
// output in dir/pagersim.log), a fresh pager with the extra options given,
// for the length of one test.
class VirtualPager {
public:
    VirtualPager(const std::string& program, const std::string& dir,
                 const std::vector<std::string>& options = {})
        : cradle_(dir + "/cradle"), state_(dir + "/pager-state.json") {
        std::vector<std::string> args = {program, "--quiet", "--fresh", "--link", cradle_, "--state", state_};
        args.insert(args.end(), options.begin(), options.end());
        const std::string log = dir + "/pagersim.log";
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        eventually([this] { return ready(); }, std::chrono::seconds(5));
    }
    ~VirtualPager() { stop(); }
    VirtualPager(const VirtualPager&) = delete;
    VirtualPager& operator=(const VirtualPager&) = delete;

    bool ready() const {
        std::error_code ec;
        return std::filesystem::exists(cradle_, ec);
    }
    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    pid_t pid() const { return pid_; }
    const std::string& cradle() const { return cradle_; }

    // Ends it with SIGTERM; its exit status (-1 when it did not end normally).
    int stop() {
        if (pid_ <= 0) return status_;
        ::kill(pid_, SIGTERM);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        pid_ = -1;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
    }

    // The pager's memory as its state file holds it (not an object while
    // the file is missing or being written).
    nlohmann::json state() const {
        std::ifstream in(state_);
        return nlohmann::json::parse(in, nullptr, false);
    }

    // The state once `ready` holds for it: pagersim saves its state just
    // after its last answer, so the file may lag the screen by a moment.
    template <class Ready>
    nlohmann::json state_when(Ready ready) const {
        nlohmann::json j = state();
        eventually(
            [&] {
                j = state();
                return j.is_object() && ready(j);
            },
            std::chrono::seconds(5));
        return j;
    }

private:
    std::string cradle_, state_;
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace e2e
