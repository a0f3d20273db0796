/*
 * Checks the drawing of windows, lines and boxes and the saving of screen rectangles by reading
 * cells and settings back from the headless console. con::cell takes screen positions, while lines
 * and boxes are placed relative to the current window. Attribute bytes hold the background in the
 * high half and the foreground in the low half.
 */
#include "tui/text_windows.h"

#include "screen_fixture.h"
#include "support/failing_saves.h"

namespace {

using TextWindowsTest = ScreenTest;

TEST_F(TextWindowsTest, FullScreenBoxLeavesBlankOuterColumnsAndAnInnerWindow) {
    // With 0 as fifth argument the window gets a border; the 7 and 1 after it are foreground and
    // background, hence the 0x17 below.
    EXPECT_EQ(pop_window(1, 1, 80, 25, 0, 7, 1, 1), 1);
    EXPECT_EQ(con::cell(2, 1).ch, 201);
    EXPECT_EQ(con::cell(79, 1).ch, 187);
    EXPECT_EQ(con::cell(2, 25).ch, 200);
    EXPECT_EQ(con::cell(79, 25).ch, 188);
    EXPECT_EQ(con::cell(40, 1).ch, 205);
    EXPECT_EQ(con::cell(40, 25).ch, 205);
    EXPECT_EQ(con::cell(2, 12).ch, 186);
    EXPECT_EQ(con::cell(79, 12).ch, 186);
    EXPECT_EQ(con::cell(1, 12).ch, ' ');
    EXPECT_EQ(con::cell(80, 12).ch, ' ');
    EXPECT_EQ(con::cell(2, 1).attr, 0x17);
    const con::TextInfo t = settings();
    EXPECT_EQ(t.winleft, 3);
    EXPECT_EQ(t.wintop, 2);
    EXPECT_EQ(t.winright, 79);
    EXPECT_EQ(t.winbottom, 24);
    // Nothing scrolled while the bottom row was drawn.
    EXPECT_EQ(con::cell(40, 24).ch, ' ');
}

TEST_F(TextWindowsTest, ShadedPopupDrawsBandAndClearsItsWindow) {
    paint_background();
    pop_window(16, 6, 66, 13, 1, 0, 7, 8);
    // The band is two columns wide at the left and one row high at the top, which is why the
    // window itself starts at (18, 7).
    for (int row = 6; row <= 12; ++row) {
        EXPECT_EQ(con::cell(16, row).ch, 219) << row;
        EXPECT_EQ(con::cell(17, row).ch, 219) << row;
        EXPECT_EQ(con::cell(16, row).attr & 0x0F, 8) << row;
    }
    // The background letter survives here: (13 + 16) % 26 is 3, a d.
    EXPECT_EQ(con::cell(16, 13).ch, 'a' + (13 + 16) % 26);  // band stops above the last row
    for (int col = 16; col <= 65; ++col) EXPECT_EQ(con::cell(col, 6).ch, 219) << col;
    EXPECT_NE(con::cell(66, 6).ch, 219);
    EXPECT_EQ(con::cell(18, 7), (con::Cell{' ', 0x70}));
    EXPECT_EQ(con::cell(66, 13), (con::Cell{' ', 0x70}));
    const con::TextInfo t = settings();
    EXPECT_EQ(t.winleft, 18);
    EXPECT_EQ(t.wintop, 7);
    EXPECT_EQ(t.winright, 66);
    EXPECT_EQ(t.winbottom, 13);
}

TEST_F(TextWindowsTest, LinesReportWhetherTheyRunForward) {
    // Equal start and end still draw one cell but return -1; 0 needs an end beyond the start. The
    // arguments are start, end, then the fixed row or column.
    EXPECT_EQ(horz_line(5, 5, 2), -1);
    EXPECT_EQ(con::cell(5, 2).ch, 205);
    EXPECT_EQ(con::cell(6, 2).ch, ' ');
    EXPECT_EQ(horz_line(5, 8, 3), 0);
    EXPECT_EQ(text_at(5, 3, 4), std::string(4, static_cast<char>(205)));
    EXPECT_EQ(vert_line(4, 4, 10), -1);
    EXPECT_EQ(vert_line(4, 6, 11), 0);
    EXPECT_EQ(con::cell(11, 6).ch, 186);
    EXPECT_EQ(horz_line(9, 8, 7), -1);
    EXPECT_EQ(con::cell(8, 7).ch, ' ');
}

TEST_F(TextWindowsTest, DrawingIsRelativeToTheWindow) {
    con::window(11, 6, 40, 15);
    // The arguments run top, left, right, bottom. The window adds 10 to columns and 5 to rows, so
    // column 3, row 2 lands on (13, 7).
    make_box(2, 3, 20, 8);
    EXPECT_EQ(con::cell(13, 7).ch, 201);
    EXPECT_EQ(con::cell(30, 13).ch, 188);
    horz_line(3, 20, 4);
    // Has to follow horz_line, which would otherwise draw over the two end pieces that join the
    // line to the border.
    cap_mid_line(3, 20, 4);
    EXPECT_EQ(con::cell(13, 9).ch, 204);
    EXPECT_EQ(con::cell(30, 9).ch, 185);
    EXPECT_EQ(con::cell(20, 9).ch, 205);
}

TEST_F(TextWindowsTest, SavedRectangleAndSettingsComeBackExactly) {
    paint_background();
    const Screen before = snapshot();
    const con::TextInfo saved_settings = settings();

    unsigned char* buf = save_text(10, 5, 50, 15);
    ASSERT_NE(buf, nullptr);
    pop_window(10, 5, 50, 15, 0, 15, 4, 4);
    con::cputs("scribble");
    // Cells and settings come back separately: this call needs the rectangle that was saved, and
    // the next one undoes the changed window, colour and cursor.
    restore_text(10, 5, 50, 15, buf);
    restore_text_settings(&saved_settings);

    EXPECT_EQ(snapshot(), before);
    expect_same_settings(settings(), saved_settings);
}

TEST_F(TextWindowsTest, FailedSaveSavesNothing) {
    fail_next_saves(1);
    EXPECT_EQ(save_text(1, 1, 10, 10), nullptr);
    // The forced failure was used up by the call above, so this save succeeds.
    unsigned char* buf = save_text(1, 1, 10, 10);
    EXPECT_NE(buf, nullptr);
    restore_text(1, 1, 10, 10, buf);
    EXPECT_EQ(save_text(0, 1, 10, 10), nullptr);  // off the screen
}

}  // namespace
