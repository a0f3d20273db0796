// New files beside the one they replace: who may read them, and that a save
// a signal interrupts can remove what it had begun.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "../support/scratch_dir.h"

namespace {

unsigned mode_of(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(Files, NewFilesBesideTheTargetAndWhatIsLeftOfUnfinishedOnes) {
    test_support::ScratchDir dir("files_test");
    ASSERT_TRUE(dir.ok());
    const std::string target = dir.path() + "/state.json";
    const mode_t umask_before = ::umask(022);
    std::string done, left, secret;
    const int a = files::create_beside(target, files::Access::usual, done);
    const int b = files::create_beside(target, files::Access::usual, left);
    const int c = files::create_beside(target, files::Access::owner_only, secret);
    ::umask(umask_before);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(c, 0);
    EXPECT_NE(done, left);
    EXPECT_EQ(done.rfind(dir.path() + "/.state.json.", 0), 0u) << done;
    EXPECT_EQ(done.substr(done.size() - 4), ".tmp");
    EXPECT_EQ(mode_of(done), 0644u);
    EXPECT_EQ(mode_of(secret), 0600u);
    for (const int fd : {a, b, c}) ::close(fd);

    ASSERT_EQ(std::rename(done.c_str(), target.c_str()), 0);
    files::finished_with(done);
    // What a signal handler does before the program ends in the middle of a save.
    files::remove_unfinished();
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_FALSE(std::filesystem::exists(secret));
    files::finished_with(left);
    files::finished_with(secret);
}

}  // namespace
