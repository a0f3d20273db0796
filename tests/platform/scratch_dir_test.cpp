// The tests' scratch folder is gone after the test, even while a program the
// test started is still making and removing files in it.
#include "../support/scratch_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(ScratchDir, IsRemovedWhileAnotherProcessChurnsFilesInIt) {
    std::string path;
    pid_t child = -1;
    {
        test_support::ScratchDir dir("scratch_dir_test");
        ASSERT_TRUE(dir.ok());
        path = dir.path();
        for (int i = 0; i < 200; ++i) std::ofstream(path + "/file" + std::to_string(i)) << "x";
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Files come and go, as an ending program's journal and trace do.
            for (;;) {
                const std::string churn = path + "/journal";
                std::ofstream(churn) << "x";
                ::unlink(churn.c_str());
            }
        }
    }
    const bool gone = !std::filesystem::exists(path);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(gone) << path;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

}  // namespace
