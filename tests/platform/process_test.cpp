// The process settings of a program that holds secrets, checked in a child
// process so that the test's own settings stay as they were.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

rlim_t core_limit() {
    rlimit r{};
    getrlimit(RLIMIT_CORE, &r);
    return r.rlim_cur;
}

bool xfsz_ignored() {
    struct sigaction now {};
    sigaction(SIGXFSZ, nullptr, &now);
    return now.sa_handler == SIG_IGN;
}

// Runs `check` in a child; its exit status 0 means every check held.
template <class Check>
int in_child(Check check) {
    const pid_t pid = fork();
    if (pid == 0) _exit(check());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(Process, NoCoreFileAndARefusedWriteIsAnError) {
    rlimit hard{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &hard), 0);
    if (hard.rlim_max == 0) GTEST_SKIP() << "core files are off for good here";
    const int result = in_child([] {
        rlimit allowed{};
        getrlimit(RLIMIT_CORE, &allowed);
        allowed.rlim_cur = allowed.rlim_max;
        if (setrlimit(RLIMIT_CORE, &allowed) != 0) return 1;
        process::keep_secrets_and_writes_safe();
        if (core_limit() != 0) return 2;
        if (prctl(PR_GET_DUMPABLE) != 0) return 3;
        if (!xfsz_ignored()) return 4;
        // What a program started by overlay finds: the settings it was given.
        process::restore_for_next_program();
        if (core_limit() != allowed.rlim_max) return 5;
        if (xfsz_ignored()) return 6;
        return 0;
    });
    EXPECT_EQ(result, 0);
}

}  // namespace
