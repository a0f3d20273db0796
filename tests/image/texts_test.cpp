// Edit strings to wire images, the start-up image and code strings.
#include "image/inhibit_codes.h"
#include "image/pager_image.h"
#include "image/texts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class Texts : public ::testing::Test {
protected:
    void SetUp() override { reset_pager_image(); }
};

TEST_F(Texts, StartUpImage) {
    const int head[28] = {0xB3, 0x62, 0x60, 0xCD, 0x65, 0x63, 0x3E, 0xC1, 0xF1, 0x00, 0x00, 0x02, 0x02, 0x02,
                          0x02, 0x02, 0x11, 0x00, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x0F};
    for (int e = 0; e < 28; ++e) EXPECT_EQ(rom[e], head[e]) << e;
    for (int e = 28; e < 52; ++e) EXPECT_EQ(rom[e], 0xFF) << e;
    EXPECT_EQ(rom[52], 0x00);
    EXPECT_EQ(rom[53], 0x82);
    EXPECT_EQ(rom[54], 0x00);
    EXPECT_EQ(rom[55], 0x0F);
    EXPECT_EQ(timst, (std::array<int, 3>{0xFF, 0xFF, 0xFF}));
    for (int n = 1; n <= 10; ++n) {
        // The literal '\xFF' has type char, like the edit strings. Where char is signed, comparing
        // with the int 0xFF would fail. The seventeenth character is the terminator.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(preset_edit(n)[i], '\xFF');
        EXPECT_EQ(preset_edit(n)[16], '\0');
        for (auto b : preset_wire(n)) EXPECT_EQ(b, 0xFF);
    }
    for (auto b : func011) EXPECT_EQ(b, 0xFF);
    for (auto b : stp01) EXPECT_EQ(b, 0xFF);
    EXPECT_STREQ(pwr01.data(), "Power On        ");
    EXPECT_EQ(pas1, (std::array<char, 5>{'\xFF', '\xFF', '\xFF', '\xFF', '\0'}));
    EXPECT_EQ(tlp1, (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_STREQ(pagerpsw.data(), "");
    EXPECT_STREQ(soh_code.data(), "");
    EXPECT_STREQ(stx_code.data(), "");
}

// Changes one value in each of three kinds of storage: an image entry, an edit string and a wire
// image.
TEST_F(Texts, ResetUndoesChanges) {
    rom[10] = 0x42;
    tei05[0] = 'x';
    func011[3] = 0;
    reset_pager_image();
    EXPECT_EQ(rom[10], 0);
    EXPECT_EQ(tei05[0], '\xFF');
    EXPECT_EQ(func011[3], 0xFF);
}

TEST_F(Texts, EachPresetCopyFillsOnlyItsOwnWireImage) {
    for (int n = 1; n <= 10; ++n) {
        reset_pager_image();
        // Copies 16 characters and the terminator, which fills the edit string exactly.
        std::memcpy(preset_edit(n).data(), "Call the office ", 17);
        // preset_copy returns a function, which is then called. It returns null for numbers
        // outside 1 to 10, so the result must be checked before a call with an unknown number.
        preset_copy(n)();
        EXPECT_EQ(std::memcmp(preset_wire(n).data(), "Call the office ", 16), 0) << n;
        for (int other = 1; other <= 10; ++other)
            if (other != n) {
                for (auto b : preset_wire(other)) EXPECT_EQ(b, 0xFF) << n << " touched " << other;
            }
        for (auto b : func011) EXPECT_EQ(b, 0xFF);
        for (auto b : stp01) EXPECT_EQ(b, 0xFF);
        EXPECT_EQ(tei021[0], '\xFF');
    }
    EXPECT_EQ(preset_copy(0), nullptr);
    EXPECT_EQ(preset_copy(11), nullptr);
}

TEST_F(Texts, MessageCopyTakesExactlySixteenBytes) {
    // The embedded zero shows that the copy goes by length: a string copy would stop after AB and
    // lose the rest.
    std::memcpy(tei01.data(), "AB\0DEFGHIJKLMNOP", 16);
    tei01[16] = 'Z';  // whatever sits past the text never reaches the pager
    tei0();
    EXPECT_EQ(std::memcmp(func01.data(), "AB\0DEFGHIJKLMNOP", 16), 0);
    std::memcpy(pwr01.data(), "    Power On    ", 17);
    pwrwrd();
    EXPECT_EQ(std::memcmp(stp01.data(), "    Power On    ", 16), 0);
}

TEST_F(Texts, PasswordGoesOutInUpperCase) {
    struct Case {
        const char typed[5];
        std::array<std::uint8_t, 4> sent;
    };
    // The byte 0xE4 must pass unchanged, so the conversion may not depend on a locale's idea of
    // letters. Blanks and signs next to the letter range, such as @ and [, stay as well.
    const Case cases[] = {
        {"ab1z", {'A', 'B', '1', 'Z'}},
        {"A b~", {'A', ' ', 'B', '~'}},
        {"\xe4q@[", {0xE4, 'Q', '@', '['}},  // only a to z change
    };
    for (const Case& c : cases) {
        std::memcpy(pas1.data(), c.typed, 5);
        paswrd();
        EXPECT_EQ(tlp1, c.sent) << c.typed;
    }
    // Two characters typed over an older password: the terminator is sent as
    // zero and the last byte is what pas1 held before.
    std::memcpy(pas1.data(), "wxyz", 5);
    std::memcpy(pas1.data(), "ab", 3);
    paswrd();
    EXPECT_EQ(tlp1, (std::array<std::uint8_t, 4>{'A', 'B', 0, 'Z'}));
}

// Leading blanks are skipped and reading stops at the first character that is not a digit, so 12x
// gives 12. Text without a leading number, empty text and null give 0. A number too large for an
// int comes back as 100000 instead of overflowing, and a minus sign is accepted, so a caller must
// still check the range.
TEST(CodeValue, ReadsTheLeadingDecimalNumber) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"1  ", 1}, {"104", 104}, {"81 ", 81}, {"   ", 0}, {"", 0},
                          {" 7", 7},  {"12x", 12},  {"x12", 0},  {"-5", -5}, {"99999999999", 100000}};
    for (const Case& c : cases) EXPECT_EQ(code_value(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(code_value(nullptr), 0);
}

}  // namespace
