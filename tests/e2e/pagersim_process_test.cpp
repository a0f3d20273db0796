// pagersim as a process given hostile state files: a seed that never ends
// and a signal while it is read, a seed whose finished pagers are not whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

pid_t start_pagersim(const std::vector<std::string>& options) {
    std::vector<std::string> args = {PAGERSIM_PATH, "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Its wait status once it has ended within `timeout`; else it is killed and -1.
int ended_within(pid_t pid, std::chrono::milliseconds timeout) {
    int status = 0;
    const bool ended = e2e::eventually([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, timeout);
    if (ended) return status;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

// The seed is a pipe: pagersim would wait in its read for a writer that
// never comes. It refuses it at once, names it, and no state file appears.
TEST(PagersimProcess, ASeedThatIsAPipeIsRefusedAtOnce) {
    e2e::ScratchDir dir("pagersim_process");
    ASSERT_TRUE(dir.ok());
    const std::string seed = dir.path() + "/seed.json";
    ASSERT_EQ(::mkfifo(seed.c_str(), 0600), 0);
    const pid_t pid = start_pagersim({"--seed", seed, "--state", dir.path() + "/state.json"});
    const int status = ended_within(pid, 5s);
    ASSERT_NE(status, -1) << "pagersim waited on the pipe";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"seed.json"});
}

// Finished pagers that are not whole memories would each grow into a whole
// one in the state file: the seed is refused with a message naming it and
// what is wrong, and nothing is written.
TEST(PagersimProcess, ASeedOfPagersThatAreNotWholeIsRefused) {
    e2e::ScratchDir dir("pagersim_process");
    ASSERT_TRUE(dir.ok());
    const std::string seed = dir.path() + "/seed.json";
    std::ofstream(seed) << R"({"pager": {}, "programmed": [{}, {}, {}, {}]})";
    const e2e::RunResult run =
        e2e::run_without_terminal({PAGERSIM_PATH, "--seed", seed, "--state", dir.path() + "/state.json",
                                   "--link", dir.path() + "/cradle"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(seed + ": programmed pager 1: system_data missing"), std::string::npos)
        << run.output;
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"seed.json"});
}

}  // namespace
