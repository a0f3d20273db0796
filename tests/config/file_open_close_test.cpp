#include "tui/file_open_close.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config_fixture.h"

namespace {

class FileOpenClose : public ConfigTest {};

void write_and_close(std::FILE* fp, const char* text) {
    ASSERT_NE(fp, nullptr);
    std::fputs(text, fp);
    EXPECT_EQ(close_file(fp), 1);
}

TEST_F(FileOpenClose, NewFileIsOpenedWithoutAQuestion) {
    write_and_close(open_file("CONVX.CFW", "w"), "new");
    EXPECT_EQ(read_file("CONVX.CFW"), "new");
    EXPECT_FALSE(screen_has("Exists"));
}

TEST_F(FileOpenClose, ExistingFileAsksCaution8) {
    write_file("CONVX.CFW", "old");
    keys.type("y");
    write_and_close(open_file("CONVX.CFW", "w"), "new");
    EXPECT_EQ(read_file("CONVX.CFW"), "new");

    // Enter (or any key but Y) leaves the file alone.
    for (const int key : {int(kbd::ENTER), int('n'), int(kbd::ESC)}) {
        keys.key(key);
        EXPECT_EQ(open_file("CONVX.CFW", "w"), nullptr);
        EXPECT_EQ(read_file("CONVX.CFW"), "new");
    }
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(con::bell_count(), 4);  // the caution box rings once each time
}

TEST_F(FileOpenClose, DirectoryOfThatNameAsksAndThenFails) {
    std::filesystem::create_directory("CONVX.CFW");
    keys.type("Y");
    EXPECT_EQ(open_file("CONVX.CFW", "w"), nullptr);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_TRUE(std::filesystem::is_directory("CONVX.CFW"));
    // Reading never asks, and a directory is no file to read.
    EXPECT_EQ(open_file("CONVX.CFW", "r"), nullptr);
}

TEST_F(FileOpenClose, ReadingNeverAsks) {
    EXPECT_EQ(open_file("missing.cfw", "r"), nullptr);
    write_file("there.cfw", "x");
    std::FILE* fp = open_file("there.cfw", "rb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(close_file(fp), 1);
    EXPECT_EQ(open_file("", "r"), nullptr);
    EXPECT_EQ(open_file(nullptr, "r"), nullptr);
    EXPECT_EQ(con::bell_count(), 0u);
}

// Names that stand for no regular file are no file to read, and looking at
// them never blocks: a FIFO without a writer, devices, also through a link.
// (A reader that hangs is ended by the alarm.)
TEST_F(FileOpenClose, OnlyARegularFileIsOpenedForReading) {
    ASSERT_EQ(::mkfifo("fifo.cfw", 0600), 0);
    std::filesystem::create_symlink("/dev/zero", "zero.cfw");
    std::filesystem::create_symlink("fifo.cfw", "to-fifo.cfw");
    write_file("plain.cfw", "x");
    std::filesystem::create_symlink("plain.cfw", "to-plain.cfw");
    ::alarm(20);
    for (const char* name : {"fifo.cfw", "zero.cfw", "to-fifo.cfw", "/dev/null", "/dev/tty"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(open_file(name, "r"), nullptr);
        EXPECT_EQ(open_file(name, "rb"), nullptr);
    }
    ::alarm(0);
    std::FILE* fp = open_file("to-plain.cfw", "r");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(std::fgetc(fp), 'x');  // read as usual, blocking reads and all
    EXPECT_EQ(close_file(fp), 1);
    EXPECT_FALSE(screen_has("Exists"));
}

TEST_F(FileOpenClose, FailedCloseShowsError20) {
    keys.key(kbd::ENTER);
    EXPECT_EQ(close_file(nullptr), -1);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(con::bell_count(), 1u);
}

TEST_F(FileOpenClose, ReplacementAppearsOnlyWhenFinished) {
    write_file("a.cfw", "old");
    ::chmod("a.cfw", 0640);
    keys.type("y");
    ReplacementFile file = open_replacement("a.cfw");
    ASSERT_NE(file.fp, nullptr);
    std::fputs("new", file.fp);
    std::fflush(file.fp);
    EXPECT_EQ(read_file("a.cfw"), "old");  // still the old one while writing
    EXPECT_EQ(entries(), 2);
    EXPECT_EQ(finish_replacement(file), 1);
    EXPECT_EQ(read_file("a.cfw"), "new");
    EXPECT_EQ(entries(), 1);  // no temporary file left
    struct stat st {};
    ASSERT_EQ(::stat("a.cfw", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FileOpenClose, RefusedReplacementTouchesNothing) {
    write_file("a.cfw", "old");
    keys.key(kbd::ENTER);
    ReplacementFile file = open_replacement("a.cfw");
    EXPECT_EQ(file.fp, nullptr);
    EXPECT_EQ(finish_replacement(file), -1);
    EXPECT_EQ(read_file("a.cfw"), "old");
    EXPECT_EQ(entries(), 1);
}

TEST_F(FileOpenClose, ReplacementInAnotherDirectoryAndThroughALink) {
    std::filesystem::create_directory("sub");
    ReplacementFile file = open_replacement("sub/b.cfw");
    ASSERT_NE(file.fp, nullptr);
    EXPECT_EQ(file.temp_name.rfind("sub/", 0), 0u);
    std::fputs("data", file.fp);
    EXPECT_EQ(finish_replacement(file), 1);
    EXPECT_EQ(read_file("sub/b.cfw"), "data");

    std::filesystem::create_symlink("sub/b.cfw", "link.cfw");
    keys.type("y");
    file = open_replacement("link.cfw");
    ASSERT_NE(file.fp, nullptr);
    std::fputs("more", file.fp);
    EXPECT_EQ(finish_replacement(file), 1);
    EXPECT_TRUE(std::filesystem::is_symlink("link.cfw"));
    EXPECT_EQ(read_file("sub/b.cfw"), "more");
}

// A file that could not be written whole never replaces the old one.
TEST_F(FileOpenClose, FailedWriteKeepsTheOldFile) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    write_file("a.cfw", "old");
    write_file(".a.cfw.0.tmp", "");
    ReplacementFile file{std::fopen("/dev/full", "w"), ".a.cfw.0.tmp", "a.cfw"};
    ASSERT_NE(file.fp, nullptr);
    std::fputs("new", file.fp);
    keys.key(kbd::ENTER);  // for error 20, should the close report the failure too
    EXPECT_EQ(finish_replacement(file), -1);
    EXPECT_EQ(read_file("a.cfw"), "old");
    EXPECT_EQ(entries(), 1);
}

// A save that ends early (a failed write, an error thrown while writing)
// leaves nothing behind: the file removes itself unless it was finished.
TEST_F(FileOpenClose, UnfinishedReplacementRemovesItself) {
    write_file("a.cfw", "old");
    {
        ReplacementFile file = create_replacement("a.cfw");
        ASSERT_NE(file.fp, nullptr);
        std::fputs("half", file.fp);
        ReplacementFile moved = std::move(file);
        EXPECT_EQ(entries(), 2);
    }
    EXPECT_EQ(read_file("a.cfw"), "old");
    EXPECT_EQ(entries(), 1);
}

// Temporary names are never guessed from a counter: names planted in the
// folder (leftovers of killed saves, files and links of anyone who may write
// there) neither block a save nor are touched by it.
TEST_F(FileOpenClose, PlantedTemporaryNamesNeitherBlockNorSuffer) {
    write_file("victim", "keep");
    for (int i = 0; i < 100; ++i) {
        const std::string name = ".a.cfw." + std::to_string(i) + ".tmp";
        if (i % 10 == 0)
            std::filesystem::create_symlink("victim", name);
        else
            write_file(name, "planted");
    }
    const int planted = entries();
    ReplacementFile file = open_replacement("a.cfw");
    ASSERT_NE(file.fp, nullptr);
    EXPECT_EQ(file.temp_name.rfind(".a.cfw.", 0), 0u);
    std::fputs("new", file.fp);
    EXPECT_EQ(finish_replacement(file), 1);
    EXPECT_EQ(read_file("a.cfw"), "new");
    EXPECT_EQ(read_file("victim"), "keep");
    EXPECT_EQ(read_file(".a.cfw.1.tmp"), "planted");
    EXPECT_EQ(entries(), planted + 1);
}

TEST_F(FileOpenClose, ReplacementOfADirectoryIsRefused) {
    std::filesystem::create_directory("d.cfw");
    keys.type("Y");
    ReplacementFile file = open_replacement("d.cfw");
    EXPECT_EQ(file.fp, nullptr);
    EXPECT_EQ(entries(), 1);
}

}  // namespace
