// The files door: what is read (a regular file within its cap, never
// blocking), where a save goes (never through a link someone else could
// have planted), the owner-only trace file, who may read new files, and that
// a save a signal interrupts can remove what it had begun.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

constexpr uid_t nobody = 65534;

void put(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

std::string contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Files, ReadsOnlyARegularFileWithinItsCapAndNeverBlocks) {
    test_support::ScratchDir dir("files_read");
    ASSERT_TRUE(dir.ok());
    const std::string d = dir.path() + "/";
    ASSERT_EQ(::mkfifo((d + "fifo").c_str(), 0600), 0);  // no writer: an open without care blocks for ever
    ASSERT_EQ(::mkdir((d + "folder").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("nothing", (d + "dangling").c_str()), 0);
    put(d + "empty", "");
    put(d + "full", std::string(16, 'x'));
    put(d + "over", std::string(17, 'x'));
    ASSERT_EQ(::symlink("full", (d + "link").c_str()), 0);
    struct Case {
        std::string name;
        int error;
        std::size_t size;
    };
    const std::vector<Case> cases = {
        {d + "fifo", EINVAL, 0},     {"/dev/zero", EINVAL, 0},   {d + "folder", EINVAL, 0},
        {d + "dangling", ENOENT, 0}, {d + "missing", ENOENT, 0}, {d + "empty", 0, 0},
        {d + "full", 0, 16},         {d + "link", 0, 16},        {d + "over", EFBIG, 0},
    };
    for (const Case& c : cases) {
        std::string text = "left over";
        EXPECT_EQ(files::read_regular_file(c.name, 16, text), c.error) << c.name;
        EXPECT_EQ(text.size(), c.size) << c.name;
    }
    EXPECT_EQ(files::read_failure_reason(EFBIG, 16), "larger than 16 bytes");
    EXPECT_EQ(files::read_failure_reason(EFBIG, files::text_file_cap), "larger than 64 KiB");
    EXPECT_EQ(files::read_failure_reason(EINVAL, 16), "not a regular file");
}

TEST(Files, ASaveFollowsOnlyTheUsersOwnLinkToTheUsersOwnFile) {
    test_support::ScratchDir dir("files_save");
    ASSERT_TRUE(dir.ok());
    const std::string d = dir.path() + "/";
    put(d + "mine", "kept");
    ASSERT_EQ(::symlink("mine", (d + "to_mine").c_str()), 0);
    ASSERT_EQ(::symlink("to_mine", (d + "to_to_mine").c_str()), 0);
    ASSERT_EQ(::symlink("nothing", (d + "dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo((d + "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/null", (d + "to_device").c_str()), 0);
    struct Case {
        std::string name;
        std::string path;  // "" when refused
    };
    std::vector<Case> cases = {
        {d + "new", d + "new"},
        {d + "mine", d + "mine"},
        {d + "to_mine", d + "mine"},
        {d + "to_to_mine", d + "mine"},
        {d + "dangling", ""},
        {d + "fifo", ""},
        {dir.path(), ""},
        {d + "to_device", ""},
    };
    if (::geteuid() == 0) {
        // Planted by another user, or leading to another user's file.
        put(d + "theirs", "theirs");
        ASSERT_EQ(::chown((d + "theirs").c_str(), nobody, nobody), 0);
        ASSERT_EQ(::symlink("mine", (d + "planted").c_str()), 0);
        ASSERT_EQ(::lchown((d + "planted").c_str(), nobody, nobody), 0);
        ASSERT_EQ(::symlink("theirs", (d + "to_theirs").c_str()), 0);
        cases.push_back({d + "planted", ""});
        cases.push_back({d + "to_theirs", ""});
        cases.push_back({d + "theirs", d + "theirs"});  // a plain file is replaced, not written through
    }
    for (const Case& c : cases) {
        const files::SaveTarget to = files::save_target(c.name);
        EXPECT_EQ(to.path, c.path) << c.name;
        EXPECT_EQ(to.refusal.empty(), !c.path.empty()) << c.name << ": " << to.refusal;
    }
}

TEST(Files, TheTraceFileIsTheUsersAloneAndNeverThroughALink) {
    test_support::ScratchDir dir("files_trace");
    ASSERT_TRUE(dir.ok());
    const std::string d = dir.path() + "/";
    std::string why;
    const int fresh = files::open_own_file_for_writing((d + "new.trace").c_str(), why);
    ASSERT_GE(fresh, 0) << why;
    ::close(fresh);
    EXPECT_EQ(mode_of(d + "new.trace"), 0600u);

    put(d + "old.trace", "old traffic");
    ::chmod((d + "old.trace").c_str(), 0644);
    const int again = files::open_own_file_for_writing((d + "old.trace").c_str(), why);
    ASSERT_GE(again, 0) << why;
    ::close(again);
    EXPECT_EQ(contents(d + "old.trace"), "");
    EXPECT_EQ(mode_of(d + "old.trace"), 0600u);

    put(d + "target", "untouched");
    ASSERT_EQ(::symlink("target", (d + "link").c_str()), 0);
    ASSERT_EQ(::mkfifo((d + "fifo").c_str(), 0600), 0);
    std::vector<std::string> refused = {d + "link", d + "fifo", "/dev/null", dir.path()};
    if (::geteuid() == 0) {
        put(d + "theirs", "theirs");
        ASSERT_EQ(::chown((d + "theirs").c_str(), nobody, nobody), 0);
        refused.push_back(d + "theirs");
    }
    for (const std::string& name : refused) {
        EXPECT_LT(files::open_own_file_for_writing(name.c_str(), why), 0) << name;
        EXPECT_FALSE(why.empty()) << name;
    }
    EXPECT_EQ(contents(d + "target"), "untouched");
    if (::geteuid() == 0) {
        EXPECT_EQ(contents(d + "theirs"), "theirs");
    }
}

}  // namespace
