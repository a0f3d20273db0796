// Reading tmux's coloured capture back into cells.
#include "tmux_terminal.h"

#include <gtest/gtest.h>

namespace {

// The style is a running state: a cell takes whatever the escape sequences before it have set, and
// a line end does not reset it. A colour of -1 means the terminal's default.
TEST(CaptureParse, ColoursCarryAcrossCellsAndLinesUntilChanged) {
    // 93 is a bright foreground, 8 + 3 = 11, and 44 the background 4. One sequence can set several
    // things: 38;5;200 picks a palette colour and 48;2;1;2;3 an RGB background. 39;49 bring back
    // the default colours, 22;27 end bold and reverse.
    const std::string captured = "\x1b[93m\x1b[44m\u2554\u2550\n"  // bright yellow on blue
                                 "\u2551\x1b[37m\x1b[40mab\x1b[5mB\x1b[0m.\n"
                                 "\x1b[38;5;200;48;2;1;2;3mx\x1b[39;49;1;7my\x1b[22;27mz\n";
    const e2e::Screen s = e2e::parse_capture(captured, 5, 4);
    struct Expected {
        int col, row;
        char32_t ch;
        int fg, bg;
        bool blink, bold, reverse;
    };
    const Expected cells[] = {
        {1, 1, U'\u2554', 11, 4, false, false, false},
        {2, 1, U'\u2550', 11, 4, false, false, false},
        {1, 2, U'\u2551', 11, 4, false, false, false},  // style of the line above
        {2, 2, U'a', 7, 0, false, false, false},
        {4, 2, U'B', 7, 0, true, false, false},
        {5, 2, U'.', -1, -1, false, false, false},
        {1, 3, U'x', 200, e2e::rgb_colour(1, 2, 3), false, false, false},
        {2, 3, U'y', -1, -1, false, true, true},
        {3, 3, U'z', -1, -1, false, false, false},
        {5, 1, U' ', -1, -1, false, false, false},  // short lines are padded
        {1, 4, U' ', -1, -1, false, false, false},  // missing lines too
    };
    for (const Expected& e : cells) {
        SCOPED_TRACE(std::to_string(e.col) + "," + std::to_string(e.row));
        const e2e::Cell& c = s.at(e.col, e.row);
        EXPECT_EQ(c.ch, e.ch);
        EXPECT_EQ(c.fg, e.fg);
        EXPECT_EQ(c.bg, e.bg);
        EXPECT_EQ(c.blink, e.blink);
        EXPECT_EQ(c.bold, e.bold);
        EXPECT_EQ(c.reverse, e.reverse);
    }
    // Columns and rows count from 1, and the padding up to the width of 5 is part of the line.
    EXPECT_EQ(s.line(1), "\u2554\u2550   ");
    EXPECT_EQ(s.text(2, 2, 3), "abB");
    EXPECT_TRUE(s.contains("abB."));
    EXPECT_FALSE(s.contains("abc"));
}

TEST(CaptureParse, OverlongLinesAndBrokenInputStayInsideTheScreen) {
    // The second line holds a sequence broken by stray bytes, the third one that the line end cuts
    // off, and more rows follow than the screen has.
    const std::string captured = "abcdefgh\n\x1b[\xff\xfe\n\x1b[31"
                                 "\n\n\nextra rows\n";
    const e2e::Screen s = e2e::parse_capture(captured, 4, 3);
    EXPECT_EQ(s.line(1), "abcd");
    EXPECT_EQ(s.at(5, 1).ch, U' ');  // outside: a blank
    // 4 columns by 3 rows, however much text came in.
    EXPECT_EQ(static_cast<int>(s.cells.size()), 12);
}

}  // namespace
