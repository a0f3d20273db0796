/*
 * Checks the way of the site settings to the file and back: a SiteSettings value becomes text, the
 * editors' reader turns that text into the global settings, and these are copied into a second
 * value to compare. Loading fills only the value it is given, so the globals are looked at again
 * after it. Writing asks before it replaces a file and takes the answer from the queued keys, so
 * the key is queued before the call. File names are relative, so the files land in the current
 * directory.
 */
#include "config/site_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "config/system_file.h"
#include "config_fixture.h"

namespace {

class SiteSettingsFile : public ConfigTest {
protected:
    // What the editors' reader makes of a text, as the running program's settings.
    static SiteSettings as_the_editors_read(const std::string& text) {
        // The reader fills globals; without the reset a field it missed could pass with the value
        // of the text before.
        reset_settings();
        // 32 fields: the version, 10 password codes, 20 colours and the flag.
        EXPECT_EQ(read_sys_text(text.data(), text.size()), 32) << text;
        SiteSettings s;
        s.version = version;
        // Copied by count, so a zero code inside would not cut the password short.
        s.password.assign(superpsw, 10);
        std::memcpy(s.colors.data(), colors, sizeof colors);
        return s;
    }
};

TEST_F(SiteSettingsFile, BuiltInSettingsAreWrittenAsTheReadmeShowsThem) {
    // The password codes run from the last character to the first: 82 is the 'R' that ends
    // SUPERVISOR, 83 the 'S' that begins it. Colours take two digits each, the flag one.
    EXPECT_EQ(sys_file_text(built_in_site_settings()),
              "4.70 82 79 83 73 86 82 69 80 85 83\r\n"
              "07 00 07 00 07 00 00 07 08 00 07 08 00 07 07 00 07 00 07 00 1\r\n");
}

TEST_F(SiteSettingsFile, WhatIsWrittenTheEditorsReadBackUnchanged) {
    SiteSettings blanks = built_in_site_settings();
    blanks.password = "AB C      ";  // a short password filled up with blanks
    blanks.version = "V1.2x";
    SiteSettings odd = built_in_site_settings();
    odd.password = std::string("\xC8~!9\x01 zZ0\x7F", 10);  // three-digit and one-digit codes
    odd.version = "-";
    odd.colors = colour_scheme_colors();
    // Colours have room for two characters, so -5 and 99 still fit; 100 and -10 are refused in the
    // next test.
    odd.colors[3] = -5;
    odd.colors[17] = 99;
    for (const SiteSettings& s : {built_in_site_settings(), blanks, odd}) {
        const SiteSettings seen = as_the_editors_read(sys_file_text(s));
        EXPECT_EQ(seen.version, s.version);
        EXPECT_EQ(seen.password, s.password);
        EXPECT_EQ(seen.colors, s.colors);
        // The reader forces this flag to 1 whatever the text says, so flag_2400 is not compared.
        EXPECT_EQ(system_2400, 1);
    }
}

TEST_F(SiteSettingsFile, SettingsTheFormatCannotHoldAreRefused) {
    struct Case {
        const char* why;
        void (*spoil)(SiteSettings&);
    } cases[] = {
        {"empty version", [](SiteSettings& s) { s.version.clear(); }},
        {"blank in version", [](SiteSettings& s) { s.version = "4 70"; }},
        {"tab in version", [](SiteSettings& s) { s.version = "4\t7"; }},
        {"long version", [](SiteSettings& s) { s.version = "4.70.1"; }},
        {"short password", [](SiteSettings& s) { s.password = "SHORT"; }},
        {"wide colour", [](SiteSettings& s) { s.colors[4] = 100; }},
        {"wide negative colour", [](SiteSettings& s) { s.colors[4] = -10; }},
    };
    // The unspoilt settings pass, so each refusal below comes from the one field its case changes.
    EXPECT_EQ(site_settings_problem(built_in_site_settings()), "");
    for (const Case& c : cases) {
        SiteSettings s = built_in_site_settings();
        c.spoil(s);
        EXPECT_NE(site_settings_problem(s), "") << c.why;
        // The refusal has to come before the file is created, or an empty or partial one would
        // stay behind.
        EXPECT_EQ(write_sys_file(sys_file_name, s), SysFileWrite::failed) << c.why;
        EXPECT_FALSE(std::filesystem::exists(sys_file_name)) << c.why;
    }
}

TEST_F(SiteSettingsFile, LoadingTellsMissingMalformedAndUnreadableAndLeavesTheProgramsSettings) {
    load_default_settings();
    // The editors' reader would force this to 1, so a load that went through it would show at the
    // end.
    system_2400 = 0;
    const SiteSettings unchanged = built_in_site_settings();
    SiteSettings out = unchanged;
    EXPECT_EQ(load_site_settings(sys_file_name, out), SysFileState::missing);
    write_file(sys_file_name, "4.70 82 79 83 73 86\r\n");
    EXPECT_EQ(load_site_settings(sys_file_name, out), SysFileState::malformed);
    write_file(sys_file_name, "4.71 82 79 83 73 86 82 69 80 85 83 01 02 03 04 05 06 07 08 09 10 11 12 13 "
                              "14 15 00 01 02 03 04 0\r\n");
    // A directory exists under its name but gives no text, which sets it apart from a missing
    // file.
    std::filesystem::create_directory("folder.sys");
    EXPECT_EQ(load_site_settings("folder.sys", out), SysFileState::unreadable);
    // Compared after three failed loads: a load that stops half way must not leave the fields it
    // did read in the caller's value.
    EXPECT_EQ(out, unchanged);
    EXPECT_EQ(load_site_settings(sys_file_name, out), SysFileState::read);
    EXPECT_EQ(out.version, "4.71");
    EXPECT_EQ(out.password, "SUPERVISOR");
    EXPECT_EQ(out.colors[0], 1);
    EXPECT_EQ(out.colors[19], 4);
    EXPECT_EQ(out.flag_2400, 0);  // as stored, not as the editors force it
    // The running program's settings are as before every load.
    EXPECT_STREQ(version, "4.70 ");
    EXPECT_EQ(colors[0], 7);
    EXPECT_EQ(system_2400, 0);
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(SiteSettingsFile, AnExistingFileIsReplacedOnlyAfterYes) {
    write_file(sys_file_name, "old");
    SiteSettings s = built_in_site_settings();
    // Differs from the built-in version, so the refused create_sys_file below would show if it had
    // overwritten the file.
    s.version = "5.00";
    keys.type("n");
    EXPECT_EQ(write_sys_file(sys_file_name, s), SysFileWrite::declined);
    EXPECT_EQ(read_file(sys_file_name), "old");
    EXPECT_EQ(keys.pending(), 0u);  // caution 8 took the answer
    keys.type("Y");
    EXPECT_EQ(write_sys_file(sys_file_name, s), SysFileWrite::written);
    EXPECT_EQ(read_file(sys_file_name), sys_file_text(s));
    EXPECT_EQ(entries(), 1);  // no temporary file left
    // A new site's file is made only where there is none, without a question.
    EXPECT_EQ(create_sys_file(sys_file_name, built_in_site_settings()), SysFileWrite::declined);
    EXPECT_EQ(read_file(sys_file_name), sys_file_text(s));
    EXPECT_EQ(create_sys_file("new.sys", built_in_site_settings()), SysFileWrite::written);
    EXPECT_EQ(read_file("new.sys"), sys_file_text(built_in_site_settings()));
    EXPECT_EQ(keys.pending(), 0u);
}

}  // namespace
