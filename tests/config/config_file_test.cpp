// The configuration file of the family under test: the saved bytes, loading
// into a freshly started program, and files that are short or malformed.
#include "config/config_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "config_fixture.h"
#include "config_sample.h"
#include "image/addresses.h"
#include "image/inhibit_codes.h"
#include "image/options.h"
#include "image/texts.h"

namespace {

std::string golden() { return ConfigTest::read_file(std::string(GOLDEN_DIR) + "/" + sample_file()); }

// Everything a load may change, as text, so a difference shows where it is:
// the system data block as bytes (raw) or as the values the decoders read
// from it (some options have more than one code for one value).
std::string image_state(bool raw = true) {
    std::string s = raw ? "rom=" : "options=";
    char hex[16];
    if (raw) {
        for (int v : rom) {
            std::snprintf(hex, sizeof hex, "%02X ", v);
            s += hex;
        }
    } else {
        for (const ConfigOption& o : config_family().options) s += std::to_string(o.read()) + " ";
        for (auto r : {radrs1, radrs2, radrs3, radrs4, radrs5, radrs6}) s += std::to_string(r()) + " ";
        for (auto r : {rma3, rma4, rma5, rma6}) s += std::to_string(r()) + " ";
        s += std::to_string(rom[0]) + " " + std::to_string(rom[53] & 0x80);  // frames, baud bit
    }
    const auto text = [&s](const char* name, const char* data, std::size_t n) {
        s += "\n" + std::string(name) + "=" + std::string(data, n);
    };
    text("pwr01", pwr01.data(), 17);
    for (int n = 1; n <= 10; ++n) text("preset", preset_edit(n).data(), 17);
    text("stp01", reinterpret_cast<const char*>(stp01.data()), 16);
    for (int n = 1; n <= 10; ++n) text("wire", reinterpret_cast<const char*>(preset_wire(n).data()), 16);
    text("pas1", pas1.data(), 5);
    text("tlp1", reinterpret_cast<const char*>(tlp1.data()), 4);
    text("pagerpsw", pagerpsw.data(), 5);
    for (const CodeText* c : {&soh_code, &inh_code, &hed_code, &stx_code, &can_code})
        text("code", c->data(), 4);
    return s;
}

int load(const std::string& bytes) { return read_config_text(bytes.data(), bytes.size()); }

class ConfigFile : public ConfigTest {};

TEST_F(ConfigFile, SavedBytesAreTheFixedLayout) {
    set_up_sample();
    const std::string expected = golden();
    ASSERT_EQ(expected.size(), 348u);
    EXPECT_EQ(format_config(), expected);
}

TEST_F(ConfigFile, LoadIntoAFreshProgramReproducesTheConfiguration) {
    set_up_sample();
    const std::string saved = image_state(false);
    start_program();
    std::memcpy(version, "9.99", 5);
    EXPECT_EQ(load(golden()), 3);
    EXPECT_EQ(image_state(false), saved);
    EXPECT_STREQ(version, "4.70");                             // the first word of line 1
    EXPECT_EQ(radrs5(), no_address + ((rom[0] & 0x70) >> 4));  // "0000000" is an empty slot
}

// Random values through every encoder the file holds. Loading the saved
// file into a fresh program gives back every address, text, password and
// code, and from then on saving and loading change nothing at all. (An
// option combination the decoders cannot read is saved as zeros, so the
// options themselves are compared only after the first load.)
TEST_F(ConfigFile, SaveLoadSaveIsStable) {
    std::mt19937 rng(12345);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto cap = [&pick](std::uint32_t frame) {
        return static_cast<std::uint32_t>(pick(1, 262143) * 8) + frame;
    };
    const auto without_options = [](const std::string& file) {
        const std::size_t line3 = file.find("\r\n", 10) + 2;
        return file.substr(0, line3) + file.substr(file.find("\r\n", line3));
    };
    for (int round = 0; round < 20; ++round) {
        start_program();
        std::memcpy(version, "5.1", 4);
        for (int i = 0; i < 120; ++i) {
            const ConfigOption& o = config_family().options[static_cast<std::size_t>(pick(0, 57))];
            o.store(pick(0, o.width == 2 ? 13 : 9) - o.store_offset);
        }
        const std::uint32_t frame = static_cast<std::uint32_t>(pick(0, 7));
        adrs1(static_cast<std::uint32_t>(pick(8, 2097151)));
        adrs2(cap(frame));
        adrs3(cap(frame), pick(0, 3));
        adrs4(round % 3 == 0 ? 0 : cap(frame), pick(0, 3));
        adrs6(cap(frame), pick(0, 3));
        for (int n = 1; n <= 10; ++n)
            for (char& c : preset_edit(n)) c = static_cast<char>(pick(32, 126));
        for (int n = 1; n <= 10; ++n) preset_edit(n)[16] = '\0';
        if (round % 2 == 0) std::memcpy(pagerpsw.data(), "Zq9!", 5);
        std::memcpy(inh_code.data(), "65 ", 4);
        const std::string first = format_config();

        start_program();
        ASSERT_EQ(load(first), 3) << first;
        const std::string second = format_config();
        EXPECT_EQ(without_options(second), without_options(first));
        const std::string state = image_state();

        start_program();
        ASSERT_EQ(load(second), 3);
        EXPECT_EQ(format_config(), second);
        EXPECT_EQ(image_state(), state);
    }
}

TEST_F(ConfigFile, PasswordLineIsFourCharactersOrEmpty) {
    start_program();
    const std::string no_password = format_config();
    const std::size_t at = no_password.find("\r\n\r\n", no_password.find("\r\n", 100));
    EXPECT_NE(at, std::string::npos);  // an empty line 15

    std::memcpy(pagerpsw.data(), "AB12", 5);
    const std::string with_password = format_config();
    start_program();
    load(with_password);
    EXPECT_STREQ(pagerpsw.data(), "AB12");
    EXPECT_STREQ(pas1.data(), "AB12");
    load(no_password);
    EXPECT_STREQ(pagerpsw.data(), "");
    EXPECT_EQ(pas1, (std::array<char, 5>{}));
    // The codes after the empty line are still in their places.
    EXPECT_STREQ(soh_code.data(), "1  ");
    EXPECT_STREQ(can_code.data(), "81 ");
}

TEST_F(ConfigFile, VersionLineMayBeEmpty) {
    set_up_sample();
    version[0] = '\0';
    const std::string saved = format_config();
    EXPECT_EQ(saved.substr(0, 3), "\r\n\r");
    start_program();
    EXPECT_EQ(load(saved), 3);
    EXPECT_STREQ(version, "");
    EXPECT_EQ(radrs1(), 1000u);
}

// Any prefix of a file is read as far as it goes, and the reader never
// fails: the parts read whole only grow with the length.
TEST_F(ConfigFile, ShortFileIsReadAsFarAsItGoes) {
    const std::string file = golden();
    const std::size_t last_code_end = file.size() - 4;  // "\r\n-1" follows
    int previous = 0;
    for (std::size_t len = 0; len <= file.size(); ++len) {
        start_program();
        const int parts = load(file.substr(0, len));
        EXPECT_GE(parts, previous) << len;
        EXPECT_EQ(parts == 3, len >= last_code_end) << len;
        previous = parts;
    }
    // Cut inside preset 2: the power-on message and preset 1 are loaded,
    // preset 2 keeps what it read, filled with blanks, the rest is untouched.
    const std::size_t cut = file.find("Call the ") + 9;
    start_program();
    EXPECT_EQ(load(file.substr(0, cut)), 1);
    EXPECT_STREQ(pwr01.data(), "Hello World     ");
    EXPECT_STREQ(tei03.data(), "Call the        ");
    EXPECT_STREQ(pagerpsw.data(), "");
    EXPECT_STREQ(soh_code.data(), "1  ");
    EXPECT_EQ(radrs1(), 1000u);
}

TEST_F(ConfigFile, MalformedOptionStopsTheReading) {
    std::string file = golden();
    const std::size_t line3 = file.find("\r\n", 10) + 2;
    file[line3 + 53] = '2';  // position 53 (unuend); 35 has two digits
    file[line3 + 54] = 'x';  // position 54 (language)
    start_program();
    const int length_before = rlength();
    EXPECT_EQ(load(file), 0);
    EXPECT_EQ(radrs4(), 123456u);  // line 2 was read
    EXPECT_EQ(runuend(), 2);       // and the options before the bad one
    // Nothing after it: the message length is not handed a stale value.
    EXPECT_EQ(rlength(), length_before);
    EXPECT_STREQ(pwr01.data(), "    Power On    ");
}

TEST_F(ConfigFile, GarbageNeverBreaksTheReader) {
    std::mt19937 rng(7);
    const std::string file = golden();
    for (int i = 0; i < 300; ++i) {
        std::string bytes = file;
        const int changes = 1 + static_cast<int>(rng() % 8);
        for (int c = 0; c < changes; ++c) bytes[rng() % bytes.size()] = static_cast<char>(rng() % 256);
        if (i % 3 == 0) bytes.resize(rng() % bytes.size());
        if (i % 5 == 0) bytes = std::string(rng() % 2000, static_cast<char>(rng() % 256));
        start_program();
        const int parts = load(bytes);
        EXPECT_GE(parts, 0);
        EXPECT_LE(parts, 3);
        EXPECT_LE(std::strlen(version), 5u);
        for (int v : rom) EXPECT_TRUE(v >= 0 && v <= 255);
    }
}

// A decoder value that does not fit its field is written as zeros, and
// every encoder of the file refuses zero, so such a value is never loaded
// into the wrong option.
TEST_F(ConfigFile, ValuesThatDoNotFitAreWrittenAsZeroAndRefused) {
    static int value = 0;
    const ConfigOption odd[] = {
        {[] { return -1; }, nullptr, 1, 0},    {[] { return 10; }, nullptr, 1, 0},
        {[] { return 7; }, nullptr, 1, 0},     {[] { return 100; }, nullptr, 2, 0},
        {[] { return value; }, nullptr, 2, 0},
    };
    ConfigFamily family = config_family();
    family.options = odd;
    value = 9;
    start_program();
    const std::string line3 = format_config_part(family, 0);
    EXPECT_EQ(line3.substr(line3.size() - 9), "0070009\r\n");

    for (const ConfigOption& o : config_family().options) {
        start_program();
        const auto before = rom;
        o.store(0 - o.store_offset);
        EXPECT_EQ(rom, before) << "option reading " << o.read();
    }
}

}  // namespace
