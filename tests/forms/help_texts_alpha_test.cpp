// The help texts whose wording is alphaedit's own.
#include <gtest/gtest.h>

#include "../tui/screen_fixture.h"
#include "forms/help_texts.h"

namespace {

// Checks rows of help text that hold for alphaedit alone, by calling mess_area with a page and a
// field and then reading the screen. The message area starts at column 3 and row 16, so the tests
// look for text at fixed screen positions. The fixture adds nothing to ScreenTest and only gives
// these tests their own name.
class AlphaHelpTextsTest : public ScreenTest {};

TEST_F(AlphaHelpTextsTest, FirstAddressHasTheContinueHint) {
    mess_area(1, 0);
    EXPECT_TRUE(text_is_at(3, 18, " Press <ENTER> or an arrow key to continue.  "));
}

TEST_F(AlphaHelpTextsTest, OwnWordings) {
    struct Case {
        int page, field, row;
        const char* text;
    };
    const Case cases[] = {
        {4, 1, 2, " S1 - Flicker             S2 - Flicker w/ Recall  S3 - Muting "},
        {4, 1, 4, " S7 - Memory              S8 - Prompt w/ Beep     S9 - Prompt w/ LED "},
        {4, 1, 5, " S10- Prompt w/ LED/Beep  S11- Prompt w/ Mute Beep "},
        {5, 0, 2, "  Allows the user to detect if the same message has been sent  "},
        {5, 0, 3, "  more than once to the same address. "},
        {12, 1, 3, " NORMAL paging. "},
        {12, 2, 2, " Select the number of minutes that the pager will detect POCSAG "},
        {12, 2, 3, " calls between batch transmissions. "},
        {13, 2, 3, " Receive inhibition will allow a pager to be locked or unlocked "},
        {13, 2, 4, " upon receipt of a special message from the carrier. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // mess_area clears the area first, so the cases need no reset between them. Row r of the
        // area is screen row 15 + r: row 2 of a text is expected on screen row 17.
        mess_area(c.page, c.field);
        EXPECT_TRUE(text_is_at(3, 15 + c.row, c.text));
    }
}

}  // namespace
