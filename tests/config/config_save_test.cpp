// Saving a configuration file when the system is against it: who may read
// the file, a full file system and a file-size limit. The old file is always
// whole afterwards and no temporary file is left.
#include "forms/config_dialogue.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "config/config_file.h"
#include "config/config_write.h"
#include "config_fixture.h"
#include "config_sample.h"
#include "image/pager_image.h"

namespace {

constexpr char earlier_file[] = "an earlier configuration\r\n";

class ConfigSave : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        start_program();
    }
    static unsigned mode_of(const std::string& name) {
        struct stat st {};
        return ::stat(name.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }
    // The status column of the progress lines, rows 9 to 11.
    static std::string statuses() {
        std::string s;
        for (int row = 9; row <= 11; ++row) s += text_at(50, row, 8) + "|";
        return s;
    }
    // A refused save: -1, the old file as it was and nothing beside it.
    void expect_refused_save(const std::string& name, const std::string& status) {
        keys.type("y");
        EXPECT_EQ(save_config(name.c_str()), -1);
        EXPECT_EQ(statuses(), status);
        EXPECT_EQ(read_file(name), earlier_file);
        const std::filesystem::path folder = std::filesystem::path(name).parent_path();
        for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? "." : folder))
            EXPECT_NE(e.path().extension(), ".tmp") << e.path();
        EXPECT_EQ(keys.pending(), 0u);
    }
};

// The password of line 15 is in the clear: such a file is its owner's only.
TEST_F(ConfigSave, AFileWithAPasswordIsReadableByItsOwnerOnly) {
    struct Case {
        const char* password;
        mode_t umask;
        unsigned existing;  // mode of the file replaced, 0 for a new file
        unsigned expected;
    } cases[] = {
        {"", 022, 0, 0644},        {"", 077, 0, 0600},        {"", 022, 0640, 0640},
        {"AB12", 022, 0, 0600},    {"AB12", 077, 0, 0600},    {"AB12", 022, 0644, 0600},
        {"AB12", 022, 0640, 0600}, {"AB12", 022, 0400, 0400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " umask " + std::to_string(c.umask) + " existing " +
                     std::to_string(c.existing));
        std::filesystem::remove("a.cfw");
        if (c.existing != 0) {
            write_file("a.cfw", "old");
            ::chmod("a.cfw", c.existing);
            keys.type("y");
        }
        pagerpsw = {};
        std::snprintf(pagerpsw.data(), pagerpsw.size(), "%s", c.password);
        const mode_t before = ::umask(c.umask);
        EXPECT_EQ(save_config("a.cfw"), 1);
        ::umask(before);
        EXPECT_EQ(mode_of("a.cfw"), c.expected);
        EXPECT_EQ(read_file("a.cfw"), format_config());
        EXPECT_EQ(entries(), 1);
    }
}

// A full file system: the first part cannot be written, so no line says
// "Complete" and the part says "FAILED".
TEST_F(ConfigSave, FullFileSystemShowsTheFailedPartAndKeepsTheOldFile) {
    std::filesystem::create_directory("full");
    if (::mount("tmpfs", "full", "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "no tmpfs may be mounted here (the file-size limit test covers refused writes)";
    struct Unmount {
        ~Unmount() { ::umount2("full", MNT_DETACH); }
    } unmount;
    write_file("full/convx.cfw", earlier_file);
    {
        std::ofstream filler("full/filler", std::ios::binary);
        const std::string block(1024, 'x');
        for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
    }
    expect_refused_save("full/convx.cfw", "FAILED  |        |        |");
}

// A file-size limit (ulimit -f) refuses the write that would pass it: the
// parts written before it are complete, the one it stops is "FAILED".
TEST_F(ConfigSave, FileSizeLimitStopsThePartThatPassesIt) {
    set_up_sample();
    const std::size_t first = format_config_part(config_family(), 0).size();
    const std::size_t second = format_config_part(config_family(), 1).size();
    struct Case {
        rlim_t limit;
        const char* statuses;
    } cases[] = {
        {0, "FAILED  |        |        |"},
        {first, "Complete|FAILED  |        |"},
        {first + second + 1, "Complete|Complete|FAILED  |"},
    };
    // The program ignores the signal that would end it at the limit (as the
    // editors do), so the write fails instead.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        con::reset();
        write_file("convx.cfw", earlier_file);
        rlimit limited = before;
        limited.rlim_cur = c.limit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        expect_refused_save("convx.cfw", c.statuses);
        ::setrlimit(RLIMIT_FSIZE, &before);
    }
    std::signal(SIGXFSZ, previous_handler);
}

// Without a question or a progress line, for saves that other parts of the
// program make (backups): the same file, atomically.
TEST_F(ConfigSave, WritingAFileByPathAsksNothing) {
    set_up_sample();
    write_file("b.cfw", earlier_file);
    EXPECT_EQ(write_config_file("b.cfw"), 1);
    EXPECT_EQ(read_file("b.cfw"), format_config());
    EXPECT_EQ(mode_of("b.cfw") & 0077, 0u);  // the sample holds a password
    EXPECT_EQ(write_config_file("missing-folder/b.cfw"), -1);
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(con::bell_count(), 0u);
}

}  // namespace
