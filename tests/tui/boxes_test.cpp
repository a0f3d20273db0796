/*
 * Drives the caution, error and help pop-ups on a headless console with scripted keys and checks
 * what they show, return and leave behind. Keys are queued first, since a box reads them while its
 * call runs. Because a box puts the screen back before it returns, its contents are read from the
 * copies that record_screens makes at key reads; fallback text, which stays, is read from the live
 * screen.
 */
#include "tui/caution.h"
#include "tui/error_msg.h"
#include "tui/help_screens.h"

#include "screen_fixture.h"
#include "support/failing_saves.h"

namespace {

// Box text positions are relative to the text area starting at (18, 7).
constexpr int box_col(int x) { return 17 + x; }
// Both helpers turn 1-based positions in the box into 1-based screen positions: (1, 1) gives (18,
// 7) and (4, 3) gives (21, 9).
constexpr int box_row(int y) { return 6 + y; }

class BoxesTest : public ScreenTest {
protected:
    // Runs a pop-up over a busy screen; checks that it leaves no trace.
    template <typename Show>
    int run_over_background(Show show, bool rings = true) {
        // Leaves a small window, attribute 0x2B and the cursor at (7, 9), so a box that merely
        // went back to default settings would fail the comparison.
        paint_background();
        const Screen before = snapshot();
        const con::TextInfo saved = settings();
        const unsigned bells = con::bell_count();
        const int result = show();
        EXPECT_EQ(snapshot(), before);
        expect_same_settings(settings(), saved);
        // Counted from the start of this call, as one test may run several boxes on the same
        // console.
        EXPECT_EQ(con::bell_count(), bells + (rings ? 1u : 0u));
        return result;
    }
    // The screen at the latest key wait: the box waiting for its answer.
    std::size_t last() const { return recorder.seen.size() - 1; }
};

TEST_F(BoxesTest, CautionReturnsTheKeyAndLeavesNoTrace) {
    keys.type("y");
    EXPECT_EQ(run_over_background([] { return caution(1); }), 'y');
    keys.key(kbd::ENTER);
    EXPECT_EQ(run_over_background([] { return caution(5); }), 13);
}

TEST_F(BoxesTest, ExtendedKeyAnswersZeroAndIsConsumedWhole) {
    keys.ext(kbd::F4).type("n");
    EXPECT_EQ(caution(3), 0);
    // The one key left is the n; a part of F4 left behind would answer the next question.
    EXPECT_EQ(keys.pending(), 1u);
    // Drops the n, which error_msg would otherwise read ahead of the arrow key.
    keys.clear();
    keys.ext(kbd::UP).type("n");
    EXPECT_EQ(error_msg(7), 0);
    EXPECT_EQ(keys.pending(), 1u);
}

// One row of the table below: which box to open and the text expected at (x, y) in its text area.
// The comparison is exact, so spelling, punctuation and padding blanks count.
struct BoxCase {
    bool is_caution;
    int number;
    int x, y;
    const char* text;
};

class BoxTextTest : public BoxesTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxTextTest, LineStandsAtItsPlace) {
    const BoxCase c = GetParam();
    record_screens();
    keys.key(kbd::ENTER);
    if (c.is_caution)
        caution(c.number);
    else
        error_msg(c.number);
    // Reads as many cells as the text has, so the rest of the row goes unchecked. The line of
    // error 10 at (1, 3) has 49 characters and covers columns 18 to 66 of row 9.
    EXPECT_EQ(seen_text(last(), box_col(c.x), box_row(c.y), static_cast<int>(std::string(c.text).size())),
              c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BoxTextTest,
    ::testing::Values(BoxCase{true, 1, 4, 3, "Continue with the loading of defualt values?"},
                      BoxCase{true, 3, 13, 3, "Continue with Read/Write??"},
                      BoxCase{true, 5, 14, 6, "Please enter Y to Quit or "},
                      BoxCase{true, 6, 9, 7, "Please Press <Return> to Continue"},
                      BoxCase{true, 8, 4, 1, "CAUTION:   File You Have Selected Exists!!!"},
                      BoxCase{true, 9, 6, 1, "CAUTION:   Unidentified Caution Warning!!!!"},
                      BoxCase{true, 0, 8, 3, "Please Continue with extreme Precations"},
                      BoxCase{false, 0, 5, 1, "Must Enter a Valid Address for Address 1"},
                      BoxCase{false, 10, 1, 3, "WARNING: Pager Will Lock Up After Three Attempts."},
                      BoxCase{false, 11, 11, 1, "Com Port 1 Not Responding!"},
                      BoxCase{false, 15, 1, 5, "Please see the Pager Manual for Allowed Settings!"},
                      BoxCase{false, 18, 1, 1, "     Abnormal Model Error has Occured!   "},
                      BoxCase{false, 19, 1, 4, "       reserved for the pager's test code. "},
                      BoxCase{false, 20, 12, 1, "Unidentified Error Has Occured."},
                      BoxCase{false, -1, 8, 7, "Please Press <Return> to continue:"}));

TEST_F(BoxesTest, CautionBoxColours) {
    colors[caution_fg] = 1;
    colors[caution_bg] = 3;
    colors[caution_shade] = 12;
    record_screens();
    keys.type("n");
    caution(2);
    // Character 219 is the solid block of the shading, here in colour 12 on background 0.
    EXPECT_EQ(seen_cell(last(), 16, 6), (con::Cell{219, static_cast<std::uint8_t>(12)}));
    // Background 3 and foreground 1 pack into 3 * 16 + 1 = 0x31.
    EXPECT_EQ(seen_cell(last(), box_col(10), box_row(1)).attr, 0x31);
    EXPECT_EQ(seen_cell(last(), 66, 13), (con::Cell{' ', 0x31}));
}

TEST_F(BoxesTest, ErrorFourBlinksBlackAfterItsFirstLine) {
    record_screens();
    keys.key(kbd::ENTER);
    error_msg(4);
    EXPECT_EQ(seen_cell(last(), box_col(5), box_row(1)).attr, 0x70);
    // 0xF0 is the 0x70 of the first line with the blink bit 0x80 added; the foreground stays 0,
    // black.
    EXPECT_EQ(seen_cell(last(), box_col(13), box_row(3)).attr, 0xF0);
    EXPECT_EQ(seen_cell(last(), box_col(8), box_row(7)).attr, 0xF0);
    EXPECT_EQ(seen_cell(last(), 16, 6).attr & 0x0F, colors[form_fg]);  // shaded in the form colour
}

TEST_F(BoxesTest, ErrorSixteenClosesByItselfAfterOneSecond) {
    // No key is queued: the box ends by sleeping on the fake clock, which adds up microseconds
    // without making the test wait.
    EXPECT_EQ(run_over_background([] { return error_msg(16); }), 1);
    EXPECT_EQ(clock.slept_us, 1'000'000u);
}

TEST_F(BoxesTest, ErrorReturnsTheKeyForTheCallerToJudge) {
    keys.key(kbd::ESC);
    EXPECT_EQ(run_over_background([] { return error_msg(7); }), 27);
}

TEST_F(BoxesTest, WithoutMemoryTheBoxesLeaveAFallbackAndReadNoKey) {
    paint_background();
    const con::TextInfo saved = settings();
    // Fails a single save, so it is armed again before each of the three boxes.
    fail_next_saves(1);
    EXPECT_EQ(caution(4), -1);
    // Column 3 lies left of the background's window, which starts at column 5. The fallback has to
    // change the window to write here, and the settings must still come back.
    EXPECT_TRUE(text_is_at(3, 16, "No memory left for error display "));
    EXPECT_TRUE(text_is_at(3, 17, "Error Number = 4 "));
    expect_same_settings(settings(), saved);

    fail_next_saves(1);
    EXPECT_EQ(error_msg(13), 0);
    // The number takes two cells in the same place: 13 covers the 4 and the blank after it from
    // the call above.
    EXPECT_TRUE(text_is_at(3, 17, "Error Number = 13"));

    fail_next_saves(1);
    edit_help(0);
    EXPECT_TRUE(text_is_at(3, 16, "No memory left for Help Display"));
    EXPECT_TRUE(text_is_at(3, 17, "Look AT Bottom Line for Keys or the Manual for discription"));
    expect_same_settings(settings(), saved);
}

// Help window text starts at screen column 7, row 6.
constexpr int help_col(int x) { return 6 + x; }
// As with the boxes, (1, 1) in the help text maps to (7, 6) on the screen.
constexpr int help_row(int y) { return 5 + y; }

TEST_F(BoxesTest, HelpScreensNameTheirModeInTheF4Line) {
    record_screens();
    keys.type("x");
    // The false states that help, unlike the boxes above, rings no bell.
    run_over_background([] { return edit_help(0); }, false);
    EXPECT_EQ(seen_text(last(), help_col(27), help_row(1), 16), "Edit Help Screen");
    EXPECT_EQ(seen_text(last(), help_col(5), help_row(9), 57),
              "F4     Write     Used to Save the Edited options to Pager");

    keys.type("x");
    edit_help(1);
    EXPECT_EQ(seen_text(last(), help_col(14), help_row(1), 42), "Help Screen for Editing Configuration File");
    // The blank after File makes up for the longer word Pager, so 57 cells are compared in both
    // modes.
    EXPECT_EQ(seen_text(last(), help_col(5), help_row(9), 57),
              "F4     Write     Used to Save the Edited options to File ");
    // 201 and 188 are the top left and bottom right double-line corners, one cell outside the text
    // area of columns 7 to 73 and rows 6 to 19.
    EXPECT_EQ(seen_cell(last(), 6, 5).ch, 201);
    EXPECT_EQ(seen_cell(last(), 74, 20).ch, 188);
    EXPECT_EQ(seen_cell(last(), help_col(5), help_row(9)).attr, 0x70);
}

TEST_F(BoxesTest, PasswordLinesContinueAtTheStartOfTheNextRow) {
    record_screens();
    keys.type("x");
    edit_help(3);
    EXPECT_EQ(seen_text(last(), help_col(2), help_row(12), 8), "Password");
    // The match starts at column 1, left of the indent on row 12, and includes the leading blank.
    EXPECT_EQ(seen_text(last(), help_col(1), help_row(13), 23), " and is CASE Sensitive!");
}

TEST_F(BoxesTest, UnknownHelpShowsAnEmptyBorderedWindow) {
    record_screens();
    keys.type("x");
    run_over_background([] { return edit_help(7); }, false);
    EXPECT_EQ(seen_cell(last(), 6, 5).ch, 201);
    // Checks the full inside of the border, 67 by 14 cells, since background letters would remain
    // in a window that was not cleared.
    for (int row = 6; row <= 19; ++row) EXPECT_EQ(seen_text(last(), 7, row, 67), std::string(67, ' ')) << row;
}

}  // namespace
