// The tables behind the terminal backend: code page 437, keys and colours.
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_style.h"

// Must stand before curses.h, which looks at it to decide whether to declare its wide-character
// functions.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

TEST(Cp437, DrawsTheBoxAndShadePiecesAsTheirUnicodeCharacters) {
    // Codes that are controls in ASCII have glyphs here: 1 is a face and 127 a house. Code 0 shows
    // as a space, and 255 is the no-break space.
    const std::pair<int, char32_t> pieces[] = {
        {0, U' '},        {176, U'\u2591'}, {205, U'\u2550'}, {186, U'\u2551'}, {201, U'\u2554'},
        {187, U'\u2557'}, {200, U'\u255A'}, {188, U'\u255D'}, {204, U'\u2560'}, {185, U'\u2563'},
        {219, U'\u2588'}, {249, U'\u2219'}, {1, U'\u263A'},   {127, U'\u2302'}, {130, U'\u00E9'},
        {'A', U'A'},      {255, U'\u00A0'},
    };
    for (const auto& [code, ch] : pieces)
        EXPECT_EQ(cp437::to_unicode(static_cast<std::uint8_t>(code)), ch) << code;
}

// Only the upper half is checked for the way back: code 0 and code 32 both show as a space, so the
// lower half cannot be reversed code by code.
TEST(Cp437, EveryUpperCodeHasItsOwnCharacterAndMapsBack) {
    std::set<char32_t> seen;
    for (int code = 128; code < 256; ++code) {
        const char32_t ch = cp437::to_unicode(static_cast<std::uint8_t>(code));
        // insert() reports false in second when the character was already in the set, which
        // catches two codes sharing one.
        EXPECT_TRUE(seen.insert(ch).second) << "code " << code << " repeats a character";
        EXPECT_EQ(cp437::from_unicode(ch), code);
    }
    EXPECT_EQ(cp437::from_unicode(U'x'), 'x');
    EXPECT_EQ(cp437::from_unicode(U'\u20AC'), -1);  // the euro sign is not in the code page
}

TEST(TerminalKeys, ExtendedKeysBecomeZeroAndTheirScanCode) {
    // KEY_A1 and KEY_C3 are the upper left and lower right keys of the keypad, so they have to
    // give the same codes as Home and Page Down.
    const std::pair<int, int> keys[] = {
        {KEY_F(1), kbd::F1},     {KEY_F(2), kbd::F2}, {KEY_F(4), kbd::F4},    {KEY_F(10), kbd::F10},
        {KEY_HOME, kbd::HOME},   {KEY_UP, kbd::UP},   {KEY_PPAGE, kbd::PGUP}, {KEY_LEFT, kbd::LEFT},
        {KEY_RIGHT, kbd::RIGHT}, {KEY_END, kbd::END}, {KEY_DOWN, kbd::DOWN},  {KEY_NPAGE, kbd::PGDN},
        {KEY_IC, kbd::INS},      {KEY_DC, kbd::DEL},  {KEY_A1, kbd::HOME},    {KEY_C3, kbd::PGDN},
    };
    for (const auto& [curses_key, scan] : keys) {
        const term_keys::DosKey k = term_keys::from_function_key(curses_key);
        // The count says how many bytes are valid, so it is asserted before they are read. Their
        // order, 0 and then the scan code, is the one getch() callers expect.
        ASSERT_EQ(k.count, 2) << curses_key;
        EXPECT_EQ(k.bytes[0], 0);
        EXPECT_EQ(k.bytes[1], scan);
    }
}

// Keys the forms do not act on still arrive, so that they are refused with
// the bell: the PC keyboard's own code where it has one, else one code that
// stands for all the others.
TEST(TerminalKeys, KeysWithoutAUseArriveAsExtendedKeys) {
    // The function flag is needed because the two number ranges overlap: KEY_F(13) is 277, which
    // is also a valid Unicode character.
    struct Case {
        bool function;
        int code;
        int scan;
    };
    const Case cases[] = {
        {true, KEY_BTAB, 15},
        {true, KEY_F(11), 133},
        {true, KEY_F(12), 134},
        {true, KEY_F(13), term_keys::no_meaning_scan},
        {true, KEY_SLEFT, term_keys::no_meaning_scan},
        {false, 0, 3},                                // Ctrl-@
        {false, 0x20AC, term_keys::no_meaning_scan},  // the euro sign: not in code page 437
    };
    for (const Case& c : cases) {
        const term_keys::DosKey k = c.function ? term_keys::from_function_key(c.code)
                                               : term_keys::from_character(static_cast<char32_t>(c.code));
        ASSERT_EQ(k.count, 2) << c.code;
        EXPECT_EQ(k.bytes[0], 0) << c.code;
        EXPECT_EQ(k.bytes[1], c.scan) << c.code;
    }
    // If the catch-all code equalled one of these, a key without a use would be acted on as that
    // key instead of being refused.
    for (const int taken : {kbd::F1, kbd::F10, kbd::HOME, kbd::UP, kbd::PGUP, kbd::LEFT, kbd::RIGHT, kbd::END,
                            kbd::DOWN, kbd::PGDN, kbd::INS, kbd::DEL})
        EXPECT_NE(term_keys::no_meaning_scan, taken);
}

TEST(TerminalKeys, PlainKeysAndEventsThatAreNoKeys) {
    struct Case {
        bool function;
        int code;
        int expected;  // -1: dropped
    };
    // Both line ends become 13, and both 127 and backspace become 8, since terminals differ in
    // what they send. 0xE9 is first turned into its code page 437 value, 130. Resize and mouse
    // events arrive through the same curses call as keys but must not reach the program as keys.
    const Case cases[] = {
        {true, KEY_ENTER, 13}, {true, KEY_BACKSPACE, 8}, {false, '\r', 13},     {false, '\n', 13},
        {false, 127, 8},       {false, '\b', 8},         {false, 27, 27},       {false, 'q', 'q'},
        {false, 0xE9, 130},    {true, KEY_RESIZE, -1},   {true, KEY_MOUSE, -1},
    };
    for (const Case& c : cases) {
        const term_keys::DosKey k = c.function ? term_keys::from_function_key(c.code)
                                               : term_keys::from_character(static_cast<char32_t>(c.code));
        if (c.expected < 0) {
            EXPECT_EQ(k.count, 0) << c.code;
        } else {
            ASSERT_EQ(k.count, 1) << c.code;
            EXPECT_EQ(k.bytes[0], c.expected) << c.code;
        }
    }
}

TEST(TerminalStyle, AttributesBecomeCursesColours) {
    struct Case {
        int attribute, colours;
        int fg, bg;
        bool bold, blink;
    };
    // The low four bits are the foreground, bits 4 to 6 the background and bit 7 blink. The PC
    // counts blue as 1 and red as 4, curses the other way round, so the values cannot be passed
    // straight on. For 0x1E, foreground 14 is bright plus 6, and 6 becomes COLOR_YELLOW, 3;
    // background 1 becomes COLOR_BLUE, 4. With 16 colours the bright one is 3 + 8 = 11; with 8
    // there is no such colour, so bold stands in for it.
    const Case cases[] = {
        {0x07, 16, COLOR_WHITE, COLOR_BLACK, false, false},
        {0x1E, 16, COLOR_YELLOW + 8, COLOR_BLUE, false, false},  // yellow on blue
        {0x1E, 8, COLOR_YELLOW, COLOR_BLUE, true, false},        // bright by bold
        {0x4F, 16, COLOR_WHITE + 8, COLOR_RED, false, false},
        {0x8E, 16, COLOR_YELLOW + 8, COLOR_BLACK, false, true},  // blink bit
        {0x70, 16, COLOR_BLACK, COLOR_WHITE, false, false},
        {0x31, 16, COLOR_BLUE, COLOR_CYAN, false, false},
        {0x65, 8, COLOR_MAGENTA, COLOR_YELLOW, false, false},  // magenta on brown
    };
    for (const Case& c : cases) {
        const term_style::Style s = term_style::style_for(static_cast<std::uint8_t>(c.attribute), c.colours);
        EXPECT_EQ(s.fg, c.fg) << c.attribute;
        EXPECT_EQ(s.bg, c.bg) << c.attribute;
        EXPECT_EQ(s.bold, c.bold) << c.attribute;
        EXPECT_EQ(s.blink, c.blink) << c.attribute;
    }
    // Curses keeps pair 0 for the terminal's default colours, so plain white on black must land
    // there and not take up a pair of its own.
    EXPECT_EQ(term_style::style_for(0x07, 16).pair, 0);
    EXPECT_EQ(term_style::style_for(0x07, 8).pair, 0);
}

// Two attributes share a pair only when they show the same colours.
TEST(TerminalStyle, PairIndexesFitAndNeverMixColours) {
    for (const int colours : {8, 16, 256}) {
        std::set<int> used;
        for (int a = 0; a < 256; ++a) {
            const term_style::Style s = term_style::style_for(static_cast<std::uint8_t>(a), colours);
            ASSERT_GE(s.pair, 0);
            ASSERT_LT(s.pair, term_style::pairs_needed(colours));
            // Comparing each attribute only with the smaller ones covers every combination once.
            for (int b = 0; b < a; ++b) {
                const term_style::Style t = term_style::style_for(static_cast<std::uint8_t>(b), colours);
                if (t.pair == s.pair) {
                    // Bold and blink are left out because a curses pair holds only two colours:
                    // with 8 colours, 0x06 and 0x0E differ in bold alone and may share one.
                    ASSERT_TRUE(t.fg == s.fg && t.bg == s.bg) << a << " and " << b;
                }
            }
            used.insert(s.pair);
        }
        // As every index lies between 0 and pairs_needed, this equality means that none goes
        // unused; a larger number would reserve pairs for nothing.
        EXPECT_EQ(static_cast<int>(used.size()), term_style::pairs_needed(colours));
    }
}

TEST(TerminalStyle, TooSmallNotice) {
    // Rows come first, and 25 by 80 is the smallest size that fits; one less in either direction
    // does not.
    EXPECT_TRUE(term_style::fits(25, 80));
    EXPECT_TRUE(term_style::fits(50, 132));
    EXPECT_FALSE(term_style::fits(24, 80));
    EXPECT_FALSE(term_style::fits(25, 79));

    const auto lines = term_style::too_small_notice(20, 60);
    std::string all;
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 60U);
        // Lines are joined by a space so that a size broken across two lines at a space is still
        // found. The notice names the width first, the reverse of the argument order.
        all += l + " ";
    }
    EXPECT_NE(all.find("60 x 20"), std::string::npos) << all;
    EXPECT_NE(all.find("80 x 25"), std::string::npos) << all;

    // Sizes down to nothing must still give a result: no lines at all for zero rows, while for
    // zero columns a line of one character is tolerated.
    for (const auto& [rows, columns] : {std::pair{2, 10}, {1, 1}, {0, 5}, {3, 0}}) {
        const auto tiny = term_style::too_small_notice(rows, columns);
        EXPECT_LE(tiny.size(), static_cast<std::size_t>(rows));
        for (const std::string& l : tiny) EXPECT_LE(l.size(), static_cast<std::size_t>(std::max(columns, 1)));
    }
}

}  // namespace
