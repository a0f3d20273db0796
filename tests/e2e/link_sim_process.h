// pagersim as a child process for the link tests: started with options in a
// scratch directory of its own, stopped with SIGTERM.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> options) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "link_sim_XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) return;
        dir_ = tmpl;
        cradle_ = dir_ + "/cradle";
        state_ = dir_ + "/state.json";
        std::vector<std::string> args = {PAGERSIM_PATH, "--link", cradle_, "--state", state_, "--quiet"};
        args.insert(args.end(), options.begin(), options.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            if (std::freopen("/dev/null", "w", stdout) == nullptr) ::_exit(126);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        for (int i = 0; i < 500 && !ready(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~SimProcess() {
        stop();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool ready() const {
        std::error_code ec;
        return std::filesystem::exists(cradle_, ec);
    }
    const std::string& cradle() const { return cradle_; }

    // SIGTERM and the exit status (-1 when it did not end normally).
    int stop() {
        if (pid_ <= 0) return status_;
        ::kill(pid_, SIGTERM);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        pid_ = -1;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
    }

    nlohmann::json state() const {
        std::ifstream in(state_);
        return nlohmann::json::parse(in, nullptr, false);
    }

private:
    std::string dir_, cradle_, state_;
    pid_t pid_ = -1;
    int status_ = -1;
};
