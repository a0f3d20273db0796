// What only alphaedit's pages and interlocks do.
#include "fields_fixture.h"
#include "image/alpha/alpha_options.h"
#include "image/options.h"

// These four stand outside the unnamed namespace because the fixture header declares them for
// linking. A test program can hold only one set of definitions.
int primary_argument(int p) { return p - 1; }
int prompt_time_argument(int value) { return value - 1; }
int range_indicator_base() { return 0; }
// Counts the other way from the encoders: the readers deliver 1 to 4 for index 0 to 3.
int subaddress_code(int index) { return index + 1; }

namespace {

using AlphaFields = FieldsTest;

// The encoder counts from 0 and the reader from 1, so argument 2 is Primary 3 and reads back as 3.
TEST_F(AlphaFields, PrimaryIsStoredAsChosenCountedFromZero) {
    esc(0);
    arn(2);
    EXPECT_EQ(set_nordn(2), 3);
    EXPECT_EQ(rnordn(), 3);
    EXPECT_EQ(rarn(), 2);  // nothing forced here
}

// Secondary 6 turns the auto reset from 2, off, to 1, on. Unlike set_nordn, set_nordm takes the
// option number counted from 1.
TEST_F(AlphaFields, VibrationWithRecallKeepsTheAutoResetOn) {
    arm(2);
    EXPECT_EQ(set_nordm(6), 6);
    EXPECT_EQ(rarm(), 1);
    EXPECT_EQ(rd_ndevm(), 6);
}

TEST_F(AlphaFields, PromptTimeIsRefusedOrStoredCountedFromZero) {
    set_nordm(9);
    keys.key(kbd::ENTER);
    // The refusal returns 9, not -1, which a toggle would answer with an error box of its own. The
    // Enter queued above closes the box shown here.
    EXPECT_EQ(set_memalt(0), 9);  // off: refused
    EXPECT_TRUE(ever_shown("Can Not Change This Field"));
    EXPECT_EQ(set_memalt(1), 2);  // 1 minute
    EXPECT_EQ(rmemalt(), 2);
}

TEST_F(AlphaFields, APrimaryNoLabelDescribesShowsBlankAndIsKept) {
    nordn(4);  // index 5: the pager knows it, the page has no label
    keys.ext(kbd::PGUP);
    EXPECT_EQ(run(4), kbd::PGUP);
    EXPECT_EQ(seen_form(0, 25, 2, 9), "         ");
    EXPECT_EQ(rnordn(), 5);
}

TEST_F(AlphaFields, AlertTonesUseTheAlphaCodec) {
    alertf(1);
    lvalertm(1);
    // Starting at field 0, two Enters reach field 2 for the first Space, and three more reach
    // field 5 for the second. Each Space moves its setting from 1 to 2.
    keys.key(kbd::ENTER)
        .key(kbd::ENTER)
        .key(' ')
        .key(kbd::ENTER)
        .key(kbd::ENTER)
        .key(kbd::ENTER)
        .key(' ')
        .ext(kbd::PGUP);
    EXPECT_EQ(run(9), kbd::PGUP);
    EXPECT_EQ(ralertf(), 2);
    EXPECT_EQ(rlvalertm(), 2);
}

TEST_F(AlphaFields, SecondaryLabelsOfThisProgram) {
    // Stops the test if the count differs, because index 10 below is valid only in a table of 11.
    ASSERT_EQ(secondary_count, 11);
    EXPECT_STREQ(secondary[10], "Secondary 11");
    EXPECT_STREQ(offon[0], "off");
    keys.ext(kbd::PGUP);
    // Secondary 1 is one of the options that show the auto reset field, whose label is checked
    // below.
    set_nordm(1);
    run(4);
    EXPECT_EQ(form_text(40, 4, 11), "SECONDARY (");
    EXPECT_EQ(form_text(40, 5, 23), "            AUTO RESET:");
}

}  // namespace
