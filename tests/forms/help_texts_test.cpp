// The field help texts both programs share: where each text lands in the
// message area, the generated texts, and that no text spills out of the area.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "../tui/screen_fixture.h"
#include "forms/help_texts.h"

namespace {

// Calls mess_area for a page and a field and reads back what it left on the simulated screen, as
// text or as single cells. The helpers count rows and columns from 1 inside the message area, so
// the expectations do not depend on where the area sits. One test walks through the table of
// fields per page and compares the screen before and after the call; the others check generated
// numbers, blank cells, colours, wrapping and clearing. A pair that has no text must still clear
// the area.
class HelpTextsTest : public ScreenTest {
protected:
    // Row r (1..6) of the message area.
    static std::string area_row(int r) { return text_at(message_left, message_top + r - 1, 75); }
    // Both coordinates start at 1, hence the two subtractions: area_cell(1, 1) is the cell at
    // message_left, message_top.
    static con::Cell area_cell(int x, int r) { return con::cell(message_left + x - 1, message_top + r - 1); }
};

// Every field the editors have, as (page, number of fields).
constexpr std::pair<int, int> fields_per_page[] = {
    {1, 10}, {2, 6},  {3, 6},  {4, 8},  {5, 5},  {6, 2},  {7, 6},  {8, 4},
    {9, 6},  {10, 6}, {11, 6}, {12, 4}, {13, 4}, {14, 5}, {15, 3},
};

// The table gives the number of fields, so the field indexes run from 0 to count - 1. A field
// added to a page is covered here only after its count is raised.
TEST_F(HelpTextsTest, EveryFieldHasATextThatStaysInsideTheArea) {
    for (auto [page, count] : fields_per_page) {
        for (int field = 0; field < count; ++field) {
            SCOPED_TRACE(testing::Message() << "(" << page << ", " << field << ")");
            HelpEntry entry;
            ASSERT_TRUE(find_help_text(page, field, &entry));
            // The background is painted again for each field, so the snapshot does not hold the
            // previous help text and a stray write outside the area shows up as a difference.
            paint_background();
            const Screen before = snapshot();
            mess_area(page, field);
            const Screen after = snapshot();
            // Nothing outside the area changed, and nothing scrolled the title away.
            for (int row = 1; row <= con::screen_height; ++row)
                for (int col = 1; col <= con::screen_width; ++col) {
                    const bool inside = col >= message_left && col <= message_right && row >= message_top &&
                                        row <= message_bottom;
                    // The snapshot is a flat array in row order, while rows and columns count from
                    // 1. On an 80-column screen, column 3 of row 2 is element 82.
                    const auto i = static_cast<std::size_t>((row - 1) * con::screen_width + col - 1);
                    if (!inside) {
                        ASSERT_EQ(before[i], after[i]) << "col " << col << " row " << row;
                    }
                }
            // The first column of a text's first row stays blank and the wording starts in the
            // second. The second check also catches an entry that is found but prints nothing.
            EXPECT_EQ(area_cell(1, 1).ch, ' ');
            EXPECT_NE(area_cell(2, 1).ch, ' ');
        }
    }
}

TEST_F(HelpTextsTest, PairsWithoutATextOnlyClearTheAreaAndKeepTheWindow) {
    // Pages 13, 8, 15 and 4 are tried with the first index past their last field: page 13 has
    // fields 0 to 3, so 4 has no text. The other pairs are a page below the range, one above it,
    // and a negative field.
    for (auto [page, field] : {std::pair{13, 4}, {8, 4}, {15, 3}, {0, 0}, {16, 0}, {1, -1}, {4, 8}}) {
        SCOPED_TRACE(testing::Message() << "(" << page << ", " << field << ")");
        EXPECT_FALSE(find_help_text(page, field, nullptr));
        paint_background();
        // mess_area works in a window of its own, so the caller's window and attribute are
        // recorded here and must be back in place even when there is nothing to print.
        const con::TextInfo before = settings();
        mess_area(page, field);
        const con::TextInfo after = settings();
        for (int r = 1; r <= 6; ++r) EXPECT_EQ(area_row(r), std::string(75, ' '));
        EXPECT_EQ(after.winleft, before.winleft);
        EXPECT_EQ(after.wintop, before.wintop);
        EXPECT_EQ(after.winright, before.winright);
        EXPECT_EQ(after.winbottom, before.winbottom);
        EXPECT_EQ(after.attribute, before.attribute);
    }
}

TEST_F(HelpTextsTest, PrintsInTheCallersColours) {
    con::textattr(0x1E);
    mess_area(9, 0);
    EXPECT_EQ(area_cell(2, 1).attr, 0x1E);
    EXPECT_EQ(area_cell(75, 6).attr, 0x1E);  // cleared in them as well
    EXPECT_EQ(con::current_attribute(), 0x1E);
}

TEST_F(HelpTextsTest, AddressTextsCarryTheirNumber) {
    // The field index is not the address number, because subaddress fields lie in between: field 6
    // is address 5, and field 9 is the subaddress of address 6.
    mess_area(1, 6);
    EXPECT_EQ(area_row(1).substr(0, 11), " ADDRESS 5:");
    EXPECT_TRUE(text_is_at(message_left, message_top + 3,
                           " ADDRESS 2.  Press <ENTER> or an arrow key to continue. "));
    mess_area(1, 9);
    EXPECT_TRUE(text_is_at(message_left, message_top, " SUBADDRESS FOR ADDRESS 6:  "));
    EXPECT_EQ(area_row(2).substr(0, 42), " Subaddress options are from A through D. ");
    // The previous text reached the fourth row, so this blank row also shows that the shorter text
    // did not leave the rest of it behind.
    EXPECT_EQ(area_row(3), std::string(75, ' '));
}

TEST_F(HelpTextsTest, DataTypeAndMailDropTextsNameTheirAddress) {
    struct Case {
        int page, field;
        const char* title;
    };
    // The numbering runs on from page 2 to page 3: six fields on page 2 cover 1A to 1D, 2A and 2B,
    // so field 1 of page 3 is 2D. Pages 10 and 11 follow the same order for the mail drops.
    const Case cases[] = {
        {2, 0, " ADDRESS 1A DATA TYPE:"},       {2, 5, " ADDRESS 2B DATA TYPE:"},
        {3, 1, " ADDRESS 2D DATA TYPE:"},       {10, 3, " MAIL DROP FOR ADDRESS 1D:"},
        {11, 0, " MAIL DROP FOR ADDRESS 2C: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        mess_area(c.page, c.field);
        EXPECT_TRUE(text_is_at(message_left, message_top, c.title));
    }
    mess_area(10, 0);
    EXPECT_TRUE(text_is_at(message_left, message_top + 1, " Specify if MAIL DROP or NORMAL paging. "));
}

TEST_F(HelpTextsTest, AddressesWithoutSubaddressShowABlankCellOfCodeZero) {
    // Field 2 of page 3 comes right after 2D and is the first address without a letter. The place
    // of the letter is still printed, as a character of code 0.
    mess_area(3, 2);
    EXPECT_TRUE(text_is_at(message_left, message_top, " ADDRESS 3"));
    // The row is checked in pieces around the zero cell. The ten characters of the title fill
    // cells 1 to 10, the zero is in cell 11, a blank in 12, and the wording goes on in cell 13,
    // which is message_left + 12.
    EXPECT_EQ(area_cell(11, 1).ch, 0);
    EXPECT_EQ(area_cell(12, 1).ch, ' ');
    EXPECT_TRUE(text_is_at(message_left + 12, message_top, "DATA TYPE:"));
    EXPECT_TRUE(text_is_at(message_left, message_top + 1, " Select the type of data for this address.  "));

    mess_area(11, 5);
    EXPECT_EQ(area_cell(24, 1).ch, '6');
    EXPECT_EQ(area_cell(25, 1).ch, 0);
    EXPECT_EQ(area_cell(26, 1).ch, ':');
}

TEST_F(HelpTextsTest, PresetMessageCodesReadAsTwoDigits) {
    // Page 7 holds messages 1 to 6 and page 8 goes on from 7, so field 0 here is message 7 and
    // field 3 below is message 10. The code has a leading 0 below 10, although the title shows the
    // bare number.
    mess_area(8, 0);
    EXPECT_TRUE(text_is_at(message_left, message_top, " PRESET MESSAGE 7: "));
    EXPECT_TRUE(text_is_at(message_left, message_top + 1,
                           " Enter a 16 character message that will be displayed when the  "));
    EXPECT_TRUE(text_is_at(message_left, message_top + 2, " Preset Message Code 07 is sent to the pager.  "));
    mess_area(7, 5);
    EXPECT_TRUE(text_is_at(message_left, message_top + 2, " Preset Message Code 06 is sent"));
    // Message 10: a blank cell of code 0, then the number.
    mess_area(8, 3);
    EXPECT_TRUE(text_is_at(message_left, message_top, " PRESET MESSAGE 10: "));
    EXPECT_TRUE(text_is_at(message_left, message_top + 2, " Preset Message Code "));
    // The cell that holds the leading 0 for messages 1 to 9 holds code 0 here, so the number
    // starts one column later, in cell 23.
    EXPECT_EQ(area_cell(22, 3).ch, 0);
    EXPECT_TRUE(text_is_at(message_left + 22, message_top + 2, "10 is sent to the pager.  "));
}

TEST_F(HelpTextsTest, AlertPositionsAreMarkedWithTheDot) {
    mess_area(4, 0);
    EXPECT_TRUE(text_is_at(message_left, message_top, " OPTIONAL ALERT ("));
    EXPECT_EQ(area_cell(18, 1).ch, 249);
    EXPECT_EQ(area_cell(19, 1).ch, 249);
    EXPECT_TRUE(text_is_at(message_left + 19, message_top, ") POSITION:"));
    mess_area(4, 6);
    EXPECT_TRUE(text_is_at(message_left, message_top + 3, " the ("));
    // \xF9 is 249, the same dot as in the cells above. The closing bracket is no hex digit, so it
    // ends the escape and the two dots stay separate characters.
    EXPECT_TRUE(text_is_at(message_left, message_top + 3, " the (\xF9\xF9) or (\xF9) positions.  "));
}

TEST_F(HelpTextsTest, MessageOptionTextsAreIndentedAfterTheirTitle) {
    // Field 1 indents its body by two blanks. Field 4 is on the same page but uses one, so the
    // indent belongs to the single text and not to the page.
    mess_area(5, 1);
    EXPECT_TRUE(text_is_at(message_left, message_top, " REPEAT PAGE INHIBITION: "));
    EXPECT_TRUE(text_is_at(message_left, message_top + 1, "  Select the amount of time"));
    EXPECT_TRUE(text_is_at(message_left, message_top + 2, "  message.  Select: Off,"));
    mess_area(5, 4);
    EXPECT_TRUE(text_is_at(message_left, message_top + 1, " Select this option to display the clock. "));
    mess_area(5, 2);  // the others start in the first column
    EXPECT_TRUE(text_is_at(message_left, message_top + 1, " YES - Allows"));
}

TEST_F(HelpTextsTest, TheLongSupervisorTextWrapsOntoAFifthLine) {
    mess_area(15, 1);
    EXPECT_TRUE(text_is_at(message_left, message_top, " ENTER SUPERVISOR PASSWORD:"));
    EXPECT_TRUE(text_is_at(message_left, message_top + 3,
                           " fatal to the pager at a later time.  Please consult manual for instruction"));
    // The fourth row is exactly 75 characters long and fills the area, so the last two characters
    // of the sentence land at the start of row 5. The other 73 cells stay blank.
    EXPECT_EQ(area_row(5), "s." + std::string(73, ' '));
    EXPECT_EQ(area_row(6), std::string(75, ' '));
}

TEST_F(HelpTextsTest, ClearsWhatTheLastTextLeft) {
    mess_area(6, 0);
    mess_area(9, 2);
    EXPECT_TRUE(text_is_at(message_left, message_top, " NORMAL ALERT FREQUENCY: "));
    // The second text takes no more than two rows, so any remains of the first would be seen in
    // rows 3 to 6.
    for (int r = 3; r <= 6; ++r) EXPECT_EQ(area_row(r), std::string(75, ' '));
}

}  // namespace
