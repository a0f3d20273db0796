/*
 * Writes to the text screen through the con calls and reads it back cell by cell, then replays
 * scripted keys through kbd. Window, cursor, attribute and cells are state shared behind con, so
 * the fixture resets them before each of its tests. Positions count from 1, but cell() takes
 * screen coordinates while wherex() and wherey() count from the window's corner. The key test
 * stands outside the fixture and takes its key source away again itself.
 */
#include "platform/console.h"
#include "platform/keyboard.h"
#include "support/scripted_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string row_text(int row, int from, int to) {
    std::string s;
    for (int col = from; col <= to; ++col) s += static_cast<char>(con::cell(col, row).ch);
    return s;
}

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { con::reset(); }
};

TEST_F(ConsoleTest, WritesInsideTheWindowAndWrapsAndScrolls) {
    con::window(10, 5, 14, 6);
    con::textattr(0x1E);
    con::cputs("abcdefg");
    EXPECT_EQ(row_text(5, 10, 14), "abcde");
    EXPECT_EQ(row_text(6, 10, 14), "fg   ");
    EXPECT_EQ(con::cell(10, 5).attr, 0x1E);
    // The cursor stands at column 3 of the lower row, so "hij" completes "fghij"; the next
    // character finds no row below, the window moves up one and "XY" starts the emptied row.
    con::cputs("hijXY");  // fills row 6 and wraps past the bottom: scrolls
    EXPECT_EQ(row_text(5, 10, 14), "fghij");
    EXPECT_EQ(row_text(6, 10, 14), "XY   ");
    EXPECT_EQ(con::cell(9, 5).ch, ' ');  // nothing outside the window
    EXPECT_EQ(con::wherex(), 3);
    EXPECT_EQ(con::wherey(), 2);
}

TEST_F(ConsoleTest, ControlCharactersActAsOnDos) {
    con::gotoxy(5, 3);
    // Traced: a and b go to columns 5 and 6, backspace returns to 6 and c replaces b, CR leads to
    // column 1 for X, and LF drops to row 4 at column 2 for Y.
    con::cputs("ab\bc\rX\nY");
    EXPECT_EQ(row_text(3, 1, 6), "X   ac");
    EXPECT_EQ(row_text(4, 1, 3), " Y ");  // LF keeps the column
    const unsigned bells = con::bell_count();
    con::putch(7);
    EXPECT_EQ(con::bell_count(), bells + 1);
    EXPECT_EQ(con::cell(3, 4).ch, ' ');
}

// A value's cells: its bytes as glyphs, control codes included, padded to
// the width and cut at it; the cursor ends right after the cells.
TEST_F(ConsoleTest, ValueCellsHoldEveryByteAsItsGlyph) {
    struct Case {
        const char* text;
        int width;
        std::string cells;
    } cases[] = {
        {"ab\bc\rX\nY\a", 10, std::string("ab\bc\rX\nY\a ")},
        {"\x1B\x7F\x01", 5, std::string("\x1B\x7F\x01  ")},
        {"longer than the field", 4, "long"},
        {"", 3, "   "},
        {nullptr, 2, "  "},
    };
    for (const Case& c : cases) {
        con::reset();
        con::gotoxy(5, 3);
        con::put_cells(c.text, c.width);
        EXPECT_EQ(row_text(3, 5, 4 + c.width), c.cells) << c.width;
        EXPECT_EQ(row_text(3, 1, 4), "    ");
        EXPECT_EQ(row_text(4, 1, 20), std::string(20, ' '));
        EXPECT_EQ(con::wherex(), 5 + c.width);
        EXPECT_EQ(con::wherey(), 3);
        EXPECT_EQ(con::bell_count(), 0u);
    }
}

TEST_F(ConsoleTest, FormattedOutputFollowsC) {
    // "%0.7ld" is "%.7ld": C ignores the 0 flag when a precision is given.
    con::cprintf("%7.7lu|%.7ld|%s%s", 42UL, 42L, "V", "1.0");
    EXPECT_EQ(row_text(1, 1, 21), "0000042|0000042|V1.0 ");
}

TEST_F(ConsoleTest, ColoursTakeTheirBits) {
    con::textattr(0x00);
    con::textcolor(0x8C | 0x30);  // high nibble bits 4-6 are not foreground
    EXPECT_EQ(con::current_attribute(), 0x8C);
    // 0x0D keeps 5, which becomes 0x50 in the attribute; the blink bit 0x80 and the foreground
    // 0x0C stay, giving 0xDC.
    con::textbackground(0x0D);  // only the low three bits
    EXPECT_EQ(con::current_attribute(), 0xDC);
}

TEST_F(ConsoleTest, SavedRectangleComesBackExactly) {
    con::textattr(0x4F);
    con::gotoxy(3, 3);
    con::cputs("hello");
    // Two rows of five cells, each cell taking a character byte and an attribute byte.
    unsigned char buf[2 * 5 * 2];
    ASSERT_TRUE(con::gettext(3, 3, 7, 4, buf));
    con::clrscr();
    EXPECT_EQ(con::cell(3, 3).ch, ' ');
    ASSERT_TRUE(con::puttext(3, 3, 7, 4, buf));
    EXPECT_EQ(row_text(3, 3, 7), "hello");
    EXPECT_EQ(con::cell(3, 3).attr, 0x4F);
    // Column 0 and column 81 lie off the screen. These rectangles would need 60 and 144 bytes,
    // more than buf has, so the refusal must come before any copying.
    EXPECT_FALSE(con::gettext(0, 1, 5, 5, buf));
    EXPECT_FALSE(con::puttext(70, 20, 81, 25, buf));
}

TEST_F(ConsoleTest, TextInfoReportsWindowAttributeAndCursor) {
    con::window(2, 3, 40, 20);
    con::textattr(0x17);
    con::gotoxy(4, 5);
    con::TextInfo info{};
    con::gettextinfo(&info);
    EXPECT_EQ(info.winleft, 2);
    EXPECT_EQ(info.wintop, 3);
    EXPECT_EQ(info.winright, 40);
    EXPECT_EQ(info.winbottom, 20);
    EXPECT_EQ(info.attribute, 0x17);
    EXPECT_EQ(info.currmode, con::C80);
    EXPECT_EQ(info.curx, 4);
    EXPECT_EQ(info.cury, 5);
    con::gotoxy(50, 1);  // outside the window: ignored
    EXPECT_EQ(con::wherex(), 4);
}

TEST(ScriptedKeys, ReplaysPlainAndExtendedKeysThenRunsOut) {
    kbd::ScriptedKeys keys;
    keys.type("a").ext(kbd::F2).key(kbd::ENTER);
    kbd::set_key_source(&keys);
    EXPECT_TRUE(kbd::kbhit());
    EXPECT_EQ(kbd::getch(), 'a');
    // An extended key takes two reads, 0 first and then its scan code.
    EXPECT_EQ(kbd::getch(), 0);
    EXPECT_EQ(kbd::getch(), kbd::F2);
    EXPECT_EQ(kbd::getch(), 13);
    EXPECT_FALSE(kbd::kbhit());
    EXPECT_THROW(kbd::getch(), kbd::ScriptedKeys::ScriptExhausted);
    // keys is a local object, so the source must be cleared before it goes out of scope.
    kbd::set_key_source(nullptr);
}

}  // namespace
