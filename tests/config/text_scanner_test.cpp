/*
 * Feeds short texts from memory to the scanner and checks what each read returns and where it
 * leaves the next one. The reads of one test share one scanner, so their order matters: each
 * starts at the character the last one left.
 */
#include "config/text_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects numbers until a read fails or count is reached, so a shorter result shows where the
// reading stopped.
std::vector<int> ints(const std::string& text, int width, int count) {
    MemorySource src(text.data(), text.size());
    TextScanner in(src, false);
    std::vector<int> out;
    int v = 0;
    for (int i = 0; i < count && in.read_int(width, v); ++i) out.push_back(v);
    return out;
}

// The sign counts towards the width: with width 3, "-12345" gives -12 and then 345. 70000 is
// 0x11170, of which the low 16 bits are 0x1170.
TEST(TextScanner, WidthLimitedNumbersNeedNoSeparators) {
    struct Case {
        std::string text;
        int width;
        std::vector<int> expected;
    } cases[] = {
        {"070008", 2, {7, 0, 8}},
        {" 7 0\n\t8", 2, {7, 0, 8}},
        {"-12345", 3, {-12, 345}},
        {"+5", 3, {5}},
        {"7x8", 2, {7}},  // a letter ends the reading
        {"-x", 3, {}},    // a sign alone is no number
        {"", 2, {}},
        // An unlimited number keeps its low 16 bits.
        {"70000", 0, {0x1170}},
        {"99999999999999999999", 0, {-1}},
    };
    for (const Case& c : cases) EXPECT_EQ(ints(c.text, c.width, 5), c.expected) << c.text;
}

TEST(TextScanner, FailedFieldLeavesItsCharacter) {
    const std::string text = "12a";
    MemorySource src(text.data(), text.size());
    TextScanner in(src, false);
    unsigned long v = 0;
    EXPECT_TRUE(in.read_digits(2, v));
    EXPECT_EQ(v, 12u);
    // A failed read neither changes v nor takes the 'a', which the next get() returns.
    EXPECT_FALSE(in.read_digits(1, v));
    EXPECT_EQ(v, 12u);
    EXPECT_EQ(in.get(), 'a');
    EXPECT_EQ(in.get(), -1);
    EXPECT_EQ(in.get(), -1);
}

TEST(TextScanner, WordsAreCutAndTheRestPassedOver) {
    const std::string text = "  4.70beta 12\n\nnext";
    MemorySource src(text.data(), text.size());
    TextScanner in(src, false);
    // Five characters and the closing NUL.
    char word[6];
    ASSERT_TRUE(in.read_word(word, 5));
    EXPECT_STREQ(word, "4.70b");
    int v = 0;
    ASSERT_TRUE(in.read_int(3, v));
    EXPECT_EQ(v, 12);
    // An empty line gives an empty word on that line.
    in.get();
    // The get() took the line end after 12, so this read meets the second one at once and still
    // succeeds.
    ASSERT_TRUE(in.read_line_word(word, 5));
    EXPECT_STREQ(word, "");
    ASSERT_TRUE(in.read_word(word, 5));
    EXPECT_STREQ(word, "next");
    EXPECT_FALSE(in.read_word(word, 5));
    EXPECT_STREQ(word, "");
}

TEST(TextScanner, DosTextReadsCrLfAsOneLineEnd) {
    const std::string text = "ab\r\ncd\r\rx\r";
    MemorySource src(text.data(), text.size());
    TextScanner dos(src, true);
    char buf[16] = {};
    // Ten bytes give nine characters: only the CR before an LF is dropped, a lone CR stays.
    EXPECT_EQ(dos.read_chars(buf, 15), 9);
    EXPECT_EQ(std::string(buf, 9), "ab\ncd\r\rx\r");

    MemorySource src2(text.data(), text.size());
    TextScanner binary(src2, false);
    EXPECT_EQ(binary.read_chars(buf, 15), 10);
}

TEST(TextScanner, NullBufferIsEmpty) {
    // The length of 10 must not be believed when there is no buffer.
    MemorySource src(nullptr, 10);
    TextScanner in(src, true);
    EXPECT_EQ(in.get(), -1);
}

}  // namespace
