// What only wideedit's pages and interlocks do.
#include "fields_fixture.h"
#include "image/options.h"
#include "image/wide/wide_options.h"

// Supplies the argument conversions that tests shared by both programs call before a setter, then
// checks interlocks and page fields that are wideedit's own. Three of the four functions return
// their argument unchanged and the fourth returns 1. The tests below mostly set an option, let the
// interlock act, and read the result back through the matching r-function, or queue keys and run a
// page.
int primary_argument(int p) { return p; }
int prompt_time_argument(int value) { return value; }
int range_indicator_base() { return 1; }
int subaddress_code(int index) { return index; }

namespace {

using WideFields = FieldsTest;

TEST_F(WideFields, EscalatingPrimaryNeedsAnEscalationStep) {
    esc(1);  // "Set to Off   "
    arn(2);
    EXPECT_EQ(set_nordn(3), 3);
    EXPECT_EQ(rndevn(), 3);
    EXPECT_EQ(resc(), 2);  // "4 Second Step"
    EXPECT_EQ(rarn(), 1);

    // A step that is already set survives: 3 goes in and 3 comes out, while the 1 above was raised
    // to 2.
    esc(3);  // "8 Second Step" stays
    EXPECT_EQ(set_nordn(4), 4);
    EXPECT_EQ(resc(), 3);
}

TEST_F(WideFields, SecondaryTwelveAndThirteenShareACodeAndDifferInTheFlag) {
    set_nordm(12);
    EXPECT_EQ(rndevm(), 12);
    EXPECT_EQ(rcrp(), 2);
    EXPECT_EQ(rd_ndevm(), 12);
    set_nordm(13);
    // rndevm alone cannot tell the two options apart, since it gives 12 for both. rd_ndevm also
    // takes the flag into account and gives 12, then 13.
    EXPECT_EQ(rndevm(), 12);
    EXPECT_EQ(rd_ndevm(), 13);
}

TEST_F(WideFields, SecondaryTwelveFromAPagerShowsUntilTheFirstSpace) {
    set_nordm(12);
    keys.key(kbd::ENTER).key(' ').ext(kbd::PGUP);
    EXPECT_EQ(run(4), kbd::PGUP);
    EXPECT_EQ(seen_form(1, 64, 2, 12), "Secondary 12");
    EXPECT_EQ(seen_form(2, 64, 2, 12), "Secondary 1 ");
    EXPECT_EQ(rd_ndevm(), 1);
}

TEST_F(WideFields, AlertTonesUseTheWideCodec) {
    pajid = 100;
    altfad(1);
    keys.key(kbd::ENTER).key(kbd::ENTER).key(' ').ext(kbd::PGUP);
    EXPECT_EQ(run(9), kbd::PGUP);
    EXPECT_EQ(raltfad(), 2);
}

TEST_F(WideFields, SecondaryLabelsOfThisProgram) {
    ASSERT_EQ(secondary_count, 13);
    EXPECT_STREQ(secondary[9], "Secondary 10");
    EXPECT_STREQ(secondary[12], "Secondary 13");
    keys.ext(kbd::PGUP);
    set_nordm(1);
    run(4);
    EXPECT_EQ(form_text(40, 4, 12), " SECONDARY (");
    EXPECT_EQ(form_text(40, 5, 24), "             AUTO RESET:");
}

}  // namespace
