// The frame and the page labels, the same in both programs.
#include <gtest/gtest.h>

#include <string>

#include "../tui/screen_fixture.h"
#include "forms/screen_layout.h"
#include "image/family.h"
#include "image/model.h"

namespace {

// Draws the frame with screen_boarder and a form page with screen, then reads the simulated
// display cell by cell. The frame comes first, because drawing it clears the whole screen; a page
// then replaces the tag in row 2 and the contents of the form window, rows 4 to 14. The helpers
// turn form positions into screen positions and compare the window that is left active. Colours,
// the mode in help_key_sel and the model in pauid are shared state that the drawing code reads.
class ScreenLayoutTest : public ScreenTest {
protected:
    // help_key_sel and pauid are globals, so they are set again for each test; otherwise the mode
    // left by the page tag test would carry over.
    void SetUp() override {
        ScreenTest::SetUp();
        help_key_sel = 0;
        pauid = known_model();
    }
    // A model id both frames know, so that no error box waits for a key.
    static int known_model() { return this_family().models.front().id; }
    // Text at form-window position (x, y).
    static bool form_text_is(int x, int y, const std::string& text) { return text_is_at(x + 1, y + 3, text); }
    static std::uint8_t ch(int col, int row) { return con::cell(col, row).ch; }
    static void expect_window(int left, int top, int right, int bottom) {
        const con::TextInfo t = settings();
        EXPECT_EQ(t.winleft, left);
        EXPECT_EQ(t.wintop, top);
        EXPECT_EQ(t.winright, right);
        EXPECT_EQ(t.winbottom, bottom);
    }
};

TEST_F(ScreenLayoutTest, FrameHasTheBoxRulesAndCaps) {
    paint_background();
    screen_boarder();
    // The four corners have four different codes, 205 runs along the horizontal edges and 186 down
    // the sides. The box ends in row 24, which leaves row 25 outside it.
    EXPECT_EQ(ch(1, 1), 201);
    EXPECT_EQ(ch(80, 1), 187);
    EXPECT_EQ(ch(1, 24), 200);
    EXPECT_EQ(ch(80, 24), 188);
    EXPECT_EQ(ch(40, 1), 205);
    EXPECT_EQ(ch(40, 24), 205);
    EXPECT_EQ(ch(1, 10), 186);
    EXPECT_EQ(ch(80, 18), 186);
    // The three inner rules meet the sides with 204 on the left and 185 on the right, and columns
    // 2 to 79 between them carry 205.
    for (int row : {3, 15, 22}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(ch(1, row), 204);
        EXPECT_EQ(ch(80, row), 185);
        EXPECT_EQ(ch(2, row), 205);
        EXPECT_EQ(ch(79, row), 205);
    }
    // The screen was cleared: the inside of the form, the message area and row 25.
    EXPECT_EQ(text_at(2, 10, 78), std::string(78, ' '));
    EXPECT_EQ(text_at(2, 18, 78), std::string(78, ' '));
    EXPECT_EQ(text_at(1, 25, 80), std::string(80, ' '));
}

TEST_F(ScreenLayoutTest, FrameTextsSitInTheirPlaces) {
    screen_boarder();
    EXPECT_TRUE(text_is_at(5, 23, "F1-Help  F2-Load  F3-Read  F4-Write  Esc-Abort  Space-Toggle  PGUP/PGDN"));
    // "MESSAGE AREA" replaces columns 33 to 44 of the rule.
    EXPECT_TRUE(text_is_at(33, 15, "MESSAGE AREA"));
    // The title has 12 characters, so columns 32 and 45 are its nearest neighbours and must still
    // show the rule.
    EXPECT_EQ(ch(32, 15), 205);
    EXPECT_EQ(ch(45, 15), 205);
    EXPECT_TRUE(text_is_at(23, 2, model_line(pauid)));
    EXPECT_TRUE(text_is_at(65, 2, std::string("Version: ") + version));
}

TEST_F(ScreenLayoutTest, FrameUsesTheCurrentColoursAndLeavesTheWholeScreenAsWindow) {
    con::textattr(0x1E);
    screen_boarder();
    EXPECT_EQ(con::cell(1, 1).attr, 0x1E);
    // Row 25 lies below the frame and is only reached by the clearing, which therefore has to use
    // the caller's colours as well.
    EXPECT_EQ(con::cell(40, 25).attr, 0x1E);
    EXPECT_EQ(con::current_attribute(), 0x1E);
    expect_window(1, 1, 80, 25);
}

TEST_F(ScreenLayoutTest, PageTagShowsModeAndNumber) {
    struct Case {
        int mode, page;
        const char* tag;
    };
    // Mode 0 gives an E, modes 1 and 2 both give a C. The number is padded on the right to two
    // places, so page 3 reads "E3 " and page 10 reads "E10".
    const Case cases[] = {{0, 1, "E1 "},  {0, 3, "E3 "},  {0, 9, "E9 "}, {0, 10, "E10"},
                          {0, 15, "E15"}, {1, 12, "C12"}, {1, 1, "C1 "}, {2, 9, "C9 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        help_key_sel = c.mode;
        screen_boarder();
        screen(12);  // a two-digit tag first: a one-digit tag must blank its column 5
        screen(c.page);
        EXPECT_TRUE(text_is_at(3, 2, c.tag));
    }
}

TEST_F(ScreenLayoutTest, PageClearsOnlyTheFormWindowAndLeavesTheLowerWindow) {
    screen_boarder();
    // gotoxy counts from the corner of the active window, so the window is opened to the full
    // screen to make the rows and columns below screen positions.
    con::window(1, 1, 80, 25);
    for (int row = 4; row <= 21; ++row) {
        con::gotoxy(2, row);
        // The filling stops at column 79, so the sides of the frame stay whole. It does overwrite
        // the rule in row 15, which lets the test see whether the page touches that row.
        for (int col = 2; col <= 79; ++col) con::putch('#');
    }
    screen(6);
    EXPECT_TRUE(form_text_is(10, 4, "PRESET MESSAGE FUNCTION:"));
    EXPECT_EQ(text_at(2, 4, 78), std::string(78, ' '));
    EXPECT_EQ(text_at(2, 14, 78), std::string(78, ' '));
    EXPECT_EQ(text_at(2, 15, 78), std::string(78, '#'));  // the rule row belongs to the frame
    EXPECT_EQ(text_at(2, 18, 78), std::string(78, '#'));  // and the message area is left alone
    expect_window(1, 1, 80, 24);
}

TEST_F(ScreenLayoutTest, PagesOutsideTheRangeDrawNothing) {
    screen_boarder();
    // The painted background makes a mere clearing visible too: a blank form window would differ
    // from the snapshot.
    paint_background();
    const Screen before = snapshot();
    const con::TextInfo window_before = settings();
    // Valid pages are 1 to 15, so 0 and 16 are the nearest values outside and -1 stands for the
    // negative ones.
    for (int page : {0, 16, -1}) {
        screen(page);
        EXPECT_EQ(snapshot(), before) << page;
        expect_same_settings(settings(), window_before);
    }
}

TEST_F(ScreenLayoutTest, EveryPageShowsItsLabelsInPlace) {
    struct Case {
        int page, x, y;
        const char* text;
    };
    // Positions count from the corner of the form window. form_text_is adds 1 to the column and 3
    // to the row, so "ADDRESS 2 - " at (45, 2) is looked for at screen column 46, row 5.
    const Case cases[] = {
        {1, 2, 2, "ADDRESS 1 - "},
        {1, 45, 2, "ADDRESS 2 - "},
        {1, 10, 10, "ADDRESS 6 - "},
        {1, 35, 8, "SUBADDRESS - "},
        {2, 2, 2, "ADDRESS 1A"},
        {2, 2, 3, "DATA TYPE:"},
        {2, 45, 8, "ADDRESS 2B"},
        {2, 45, 9, "DATA TYPE:"},
        {3, 2, 5, "ADDRESS 3 "},
        {3, 45, 8, "ADDRESS 6"},
        {5, 2, 2, "DUPLICATE MESSAGE DETECTION:"},
        {5, 2, 6, "MESSAGE FROM MENU:"},
        {5, 45, 2, "   REPEAT PAGE INHIBIT:"},
        {5, 45, 6, "ON MESSAGE:"},
        {6, 10, 8, "PRESET MESSAGE CODE:"},
        {7, 2, 3, "MESSAGE 01:"},
        {7, 45, 8, "PRESET:"},
        {7, 45, 9, "MESSAGE 06:"},
        {8, 2, 8, "PRESET"},
        {8, 2, 9, "MESSAGE 09:"},
        {8, 45, 8, "PRESET:"},
        {9, 2, 9, "LOW VOLTAGE"},
        {9, 2, 10, "ALERT FREQUENCY:"},
        {9, 45, 3, "MSG LENGTH:"},
        {10, 2, 3, "ADDRESS 1A:"},
        {10, 45, 5, "MAIL DROP"},
        {11, 2, 6, "ADDRESS 3:"},
        {11, 45, 9, "ADDRESS 6:"},
        {12, 2, 2, "\"INF\" PREFIX"},
        {12, 45, 6, "ERASE TONE ONLY MESSAGES:"},
        {13, 2, 8, "INHIBITION FUNCTION:"},
        {13, 45, 3, "ERASE AFTER ONE WEEK:"},
        {13, 45, 8, "INHIBITION CODES:"},
        {14, 2, 10, "\"STX\" CODE:"},
        {14, 45, 6, "\"CAN\" CODE:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << ": " << c.text);
        screen_boarder();
        screen(c.page);
        EXPECT_TRUE(form_text_is(c.x, c.y, c.text));
    }
}

TEST_F(ScreenLayoutTest, PageEightHasNoLabelsInTheMiddleRow) {
    screen_boarder();
    screen(8);
    // Form rows 5 and 6 are screen rows 8 and 9, and the full inner width is compared, so a label
    // on either side would fail.
    EXPECT_EQ(text_at(2, 5 + 3, 78), std::string(78, ' '));
    EXPECT_EQ(text_at(2, 6 + 3, 78), std::string(78, ' '));
}

TEST_F(ScreenLayoutTest, PagesFourAndFifteenShowOnlyTheirTag) {
    for (int page : {4, 15}) {
        SCOPED_TRACE(page);
        screen_boarder();
        // Page 1 fills the form window with labels first. Without it the rows would be blank from
        // the frame alone and the test could not tell whether the page clears them.
        screen(1);
        screen(page);
        for (int row = 4; row <= 14; ++row) EXPECT_EQ(text_at(2, row, 78), std::string(78, ' '));
    }
}

TEST_F(ScreenLayoutTest, LabelsUseTheCurrentColours) {
    screen_boarder();
    // The colour changes after the frame is drawn, so the three cells below can have 0x4F only if
    // the page itself wrote or cleared them.
    con::textattr(0x4F);
    screen(13);
    EXPECT_EQ(con::cell(3, 5).attr, 0x4F);    // a label
    EXPECT_EQ(con::cell(70, 12).attr, 0x4F);  // the cleared form window
    EXPECT_EQ(con::cell(3, 2).attr, 0x4F);    // the page tag
}

}  // namespace
