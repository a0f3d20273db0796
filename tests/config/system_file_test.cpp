#include "config/system_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "config_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

class SysFile : public ConfigTest {
protected:
    static int read_text(const std::string& text) { return read_sys_text(text.data(), text.size()); }
    static std::string password() { return std::string(superpsw, strnlen(superpsw, 10)); }
};

// "SUPERVISOR" in the file's order, last character first.
const std::string supervisor_codes = "82 79 83 73 86 82 69 80 85 83";

TEST_F(SysFile, ReadsEveryFieldAndForcesThe2400Flag) {
    const std::string colour_fields = " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0 1 2 3 4";
    EXPECT_EQ(read_text("4.71\n" + supervisor_codes + "\n" + colour_fields + "\n0\n"), 32);
    EXPECT_STREQ(version, "4.71");
    EXPECT_EQ(password(), "SUPERVISOR");
    const std::int16_t expected[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(colors[i], expected[i]) << i;
    EXPECT_EQ(system_2400, 1);  // the file said 0
}

TEST_F(SysFile, PackedColoursAreReadTwoDigitsAtATime) {
    EXPECT_EQ(read_text("4.70 " + supervisor_codes + " 0700070007000007080007080007070007000700 1"), 32);
    const std::int16_t expected[20] = {7, 0, 7, 0, 7, 0, 0, 7, 8, 0, 7, 8, 0, 7, 7, 0, 7, 0, 7, 0};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(colors[i], expected[i]) << i;
}

TEST_F(SysFile, PasswordCodesKeepTheirLow8BitsAndPackedCodesSplitByWidth) {
    // 321 = 0x141 -> 'A'. A packed run is split three characters at a time.
    read_text("v 321 66 67 68 69 70 71 72 73 74");
    EXPECT_EQ(std::string(superpsw, 10), "JIHGFEDCBA");
    reset_settings();
    read_text("v 6566676869707172737475");
    EXPECT_EQ(static_cast<unsigned char>(superpsw[9]), 0x90u);  // 656 & 0xFF
    EXPECT_EQ(superpsw[8], static_cast<char>(667 & 0xFF));
}

TEST_F(SysFile, MalformedFileStopsAtTheFieldAndKeepsTheRest) {
    struct Case {
        std::string text;
        int fields;
    } cases[] = {
        {"", 0},
        {"   \n\t", 0},
        {"4.70", 1},
        {"4.70 83 85 x", 3},
        {"4.70 " + supervisor_codes + " 7 0 7 zz", 14},
        {std::string("4.7\0 1 2", 8), 3},  // a NUL is part of the word
    };
    for (const Case& c : cases) {
        reset_settings();
        EXPECT_EQ(read_text(c.text), c.fields) << c.text;
        EXPECT_EQ(system_2400, 1);
    }
    // Stopped in the password: the codes not read stay 0 and end the text.
    reset_settings();
    read_text("4.70 83 85 x");
    EXPECT_EQ(superpsw[9], 'S');
    EXPECT_EQ(superpsw[8], 'U');
    EXPECT_EQ(password(), "");
    EXPECT_EQ(colors[0], 0);
}

TEST_F(SysFile, LongVersionIsCutToFiveAndTheRestSkipped) {
    EXPECT_EQ(read_text("4.70.12beta " + supervisor_codes), 11);
    EXPECT_STREQ(version, "4.70.");
    EXPECT_EQ(password(), "SUPERVISOR");
}

TEST_F(SysFile, ReadsTheFileOfTheCurrentDirectory) {
    write_file("site.sys",
               "4.72\r\n" + supervisor_codes + "\r\n07000700070000070800070800070700070007001\r\n");
    EXPECT_EQ(read_sys_file("site"), 1);
    EXPECT_TRUE(screen_has("Reading System Configuration File"));
    EXPECT_STREQ(version, "4.72");
    EXPECT_EQ(colors[19], 0);
    EXPECT_EQ(colors[18], 7);
    EXPECT_EQ(system_2400, 1);
    EXPECT_EQ(keys.pending(), 0u);  // nothing asked
}

TEST_F(SysFile, MissingFileShowsTheNoticeAndUsesTheDefaults) {
    keys.ext(kbd::F1);  // any key, an extended one read whole
    EXPECT_EQ(read_sys_file("zendomar"), -1);
    EXPECT_EQ(text_at(10, 11, 56), "System File Not Found.  Setting Configuration to Default");
    EXPECT_EQ(text_at(10, 13, 25), "Press Return to Continue:");
    EXPECT_EQ(con::bell_count(), 1);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_STREQ(version, "4.70 ");
    EXPECT_STREQ(superpsw, default_superpsw);
    EXPECT_EQ(std::strlen(superpsw), 10u);
    const std::int16_t expected[20] = {7, 0, 7, 0, 7, 0, 0, 7, 8, 0, 7, 8, 0, 7, 7, 0, 7, 0, 7, 0};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(colors[i], expected[i]) << i;
    EXPECT_EQ(system_2400, 0);
}

// A file that ends or breaks off before its last field: a notice names it,
// and every field not read takes its built-in value, so the password is
// never empty and the forms never black on black.
TEST_F(SysFile, DamagedFileIsReportedAndItsMissingFieldsTakeTheDefaults) {
    const std::string all_colours = " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0 1 2 3 4";
    const std::string site = "site-pass!";  // the built-in one is another
    ASSERT_NE(site, default_superpsw);
    std::string site_codes;
    for (int i = 9; i >= 0; --i) site_codes += " " + std::to_string(static_cast<int>(site[i]));
    struct Case {
        std::string text;
        const char* version;
        int password_codes_read;  // from the file's first code (superpsw[9]) on
        int colours_read;
    };
    const Case cases[] = {
        {"", "4.70 ", 0, 0},
        {"4.72\r\n", "4.72", 0, 0},
        {"4.72" + site_codes.substr(0, 12), "4.72", 3, 0},
        {"4.72" + site_codes + " 1 2 3", "4.72", 10, 3},
        {"4.72" + site_codes + " 1 2 x 4", "4.72", 10, 2},
        {"4.72" + site_codes + all_colours, "4.72", 10, 20},  // no flag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        con::reset();
        reset_settings();
        write_file("zendomar.sys", c.text);
        keys.key(kbd::ENTER);
        EXPECT_EQ(read_sys_file("zendomar"), 1);
        EXPECT_EQ(text_at(10, 11, 68),
                  "System File zendomar.sys Damaged.  Setting Missing Values to Default");
        EXPECT_EQ(text_at(10, 13, 25), "Press Return to Continue:");
        EXPECT_EQ(con::bell_count(), 1);
        EXPECT_EQ(keys.pending(), 0u);
        EXPECT_STREQ(version, c.version);
        for (int n = 0; n < 10; ++n) {
            const int i = 9 - n;
            EXPECT_EQ(superpsw[i], n < c.password_codes_read ? site[i] : default_superpsw[i]) << i;
        }
        EXPECT_EQ(std::strlen(superpsw), 10u);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(colors[i], i < c.colours_read ? (i + 1) % 16 : default_colors[i]) << i;
        EXPECT_EQ(system_2400, 1);
    }
}

TEST_F(SysFile, DirectoryOfThatNameCountsAsMissing) {
    std::filesystem::create_directory("zendomar.sys");
    keys.key(kbd::ENTER);
    EXPECT_EQ(read_sys_file("zendomar"), -1);
}

// A settings file that is no regular file (it would never end, or block the
// open) is one that cannot be opened: the notice and the defaults.
TEST_F(SysFile, NeverEndingFileCountsAsMissing) {
    struct Case {
        const char* name;
        void (*make)();
    };
    const Case cases[] = {
        {"a link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "zendomar.sys"); }},
        {"a FIFO without a writer", [] { ASSERT_EQ(::mkfifo("zendomar.sys", 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("zendomar.sys");
        c.make();
        reset_settings();
        keys.key(kbd::ENTER);
        ::alarm(20);  // a reader that hangs ends the test
        EXPECT_EQ(read_sys_file("zendomar"), -1);
        ::alarm(0);
        EXPECT_EQ(text_at(10, 11, 56), "System File Not Found.  Setting Configuration to Default");
        EXPECT_STREQ(superpsw, default_superpsw);
        EXPECT_EQ(colors[4], 7);
    }
}

// However long the stream, a reader takes only what a file of its layout
// could hold and then sees the end.
TEST(FileSourceLimit, AnEndlessStreamEndsAtTheLimit) {
    std::FILE* zeros = std::fopen("/dev/zero", "rb");
    ASSERT_NE(zeros, nullptr);
    FileSource source(zeros, longest_text_file);
    std::size_t got = 0;
    while (source.next() >= 0 && got <= longest_text_file) ++got;
    EXPECT_EQ(got, longest_text_file);
    EXPECT_EQ(source.next(), -1);
    std::fclose(zeros);
}

}  // namespace
