// The help texts whose wording is wideedit's own.
#include <gtest/gtest.h>

#include "../tui/screen_fixture.h"
#include "forms/help_texts.h"

namespace {

// Checks rows of help text that hold for wideedit alone, by calling mess_area and reading fixed
// screen positions from column 3, row 16 onwards. Besides the wording, two tests require screen
// row 18 to be blank, where alphaedit prints a further line for the same field. The fixture adds
// nothing to ScreenTest.
class WideHelpTextsTest : public ScreenTest {};

TEST_F(WideHelpTextsTest, FirstAddressHasNoContinueHint) {
    mess_area(1, 0);
    EXPECT_TRUE(text_is_at(3, 16, " ADDRESS 1: "));
    EXPECT_TRUE(text_is_at(3, 17, " Enter a 7 digit cap code from 0000008 to 2097151.  "));
    EXPECT_EQ(text_at(3, 18, 75), std::string(75, ' '));
}

TEST_F(WideHelpTextsTest, OwnWordings) {
    struct Case {
        int page, field, row;
        const char* text;
    };
    const Case cases[] = {
        {4, 1, 2, " S1 - Flicker             S2 - Flicker w/ Recall   S3 - Muting "},
        {4, 1, 5, " S10- Prompt w/ LED/Beep  S11- Prompt w/ Mute Beep  "},
        {5, 0, 2, "  Allows the user to detect if the same message has been sent more "},
        {5, 0, 3, "  than once to the same address. "},
        {12, 1, 3, " NORMAL messages. "},
        {12, 2, 2, " Select the number of minutes (1,2,4 or 8), for the OUT OF RANGE "},
        {12, 2, 3, " INDICATOR. "},
        {13, 2, 2, " Select this option ONLY when Receive Inhibition will be used.  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        mess_area(c.page, c.field);
        EXPECT_TRUE(text_is_at(3, 15 + c.row, c.text));
    }
    // This text ends in its second row. mess_area has cleared the area, so the whole width of the
    // third row must be blanks.
    mess_area(13, 2);
    EXPECT_EQ(text_at(3, 18, 75), std::string(75, ' '));
}

}  // namespace
