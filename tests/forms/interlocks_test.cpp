// The interlocks both programs share: forced settings of the secondary
// options, the guarded setters and the inhibition-code setters.
#include <cstring>
#include <string>

#include "fields_fixture.h"
#include "image/options.h"

namespace {

using Interlocks = FieldsTest;

// Each case sets a primary and a secondary option and then asks a setter for a value. A refusal
// depends on the value too: with primary 2, set_arn refuses 2 but accepts 1.
TEST_F(Interlocks, GuardedSettersRefuseWhatTheOptionForbids) {
    struct Case {
        int p, s;
        int (*setter)(int);
        int value;  // decoded value 1..n asked for
        int (*read)();
        bool refused;
    };
    const Case cases[] = {
        {2, 1, set_arn, 2, rarn, true},       {4, 1, set_arn, 2, rarn, true},
        {1, 1, set_arn, 2, rarn, false},      {2, 1, set_arn, 1, rarn, false},
        {1, 2, set_arm, 2, rarm, true},       {1, 6, set_arm, 2, rarm, true},
        {1, 11, set_arm, 2, rarm, true},      {1, 5, set_arm, 2, rarm, false},
        {1, 7, set_dspm, 1, rdspm, true},     {1, 8, set_dspm, 1, rdspm, true},
        {1, 9, set_dspm, 1, rdspm, false},    {1, 9, set_memalt, 1, rmemalt, true},
        {1, 3, set_memalt, 3, rmemalt, true}, {1, 8, set_memalt, 3, rmemalt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("primary " + std::to_string(c.p) + " secondary " + std::to_string(c.s) + " value " +
                     std::to_string(c.value));
        recorder.seen.clear();
        set_nordn(primary_argument(c.p));
        set_nordm(c.s);
        // Read only after both options are set, because setting them can itself force this value.
        const int before = c.read();
        // set_memalt takes its argument in the program's own numbering, while the table and
        // rmemalt use 1..n, so the value is converted for this setter alone.
        const int arg = c.setter == set_memalt ? prompt_time_argument(c.value) : c.value;
        // The error box waits for a key. Enter is queued only when a box is due, and the check for
        // no pending keys then shows that it was used and cannot leak into the next case.
        if (c.refused) keys.key(kbd::ENTER);  // for the box
        const int rc = c.setter(arg);
        EXPECT_EQ(ever_shown("Can Not Change This Field"), c.refused);
        EXPECT_EQ(keys.pending(), 0u);
        if (c.refused) {
            // A refusal returns the option that forbids the change: the primary for set_arn, the
            // secondary for the others. Primary 1 with secondary 6 makes set_arm return 6.
            EXPECT_EQ(rc, c.setter == set_arn ? c.p : c.s);
            EXPECT_EQ(c.read(), before);
        } else {
            EXPECT_GT(rc, 0);
            EXPECT_EQ(c.read(), c.value);
        }
    }
}

TEST_F(Interlocks, PromptOptionsNeedAPromptTime) {
    memalt(prompt_time_argument(3));
    set_nordm(8);
    EXPECT_EQ(rmemalt(), 3);  // 2 minutes kept

    // Secondary 1 switches the prompt time off. Going back to 8 then finds no time to keep and
    // sets 4, unlike the 3 kept above.
    set_nordm(1);
    EXPECT_EQ(rmemalt(), 1);  // off
    set_nordm(8);
    EXPECT_EQ(rmemalt(), 4);  // 4 minutes
    EXPECT_EQ(rdspm(), 2);

    set_nordm(1);
    set_nordm(10);
    EXPECT_EQ(rmemalt(), 4);
    EXPECT_EQ(rarm(), 1);
}

TEST_F(Interlocks, MemoryAlertForcesItsCompanions) {
    // The four values start away from what option 7 demands, so each read below proves a forced
    // change.
    arm(2);
    artim(2);
    dspm(1);
    memalt(prompt_time_argument(2));
    EXPECT_EQ(set_nordm(7), 7);
    EXPECT_EQ(rd_ndevm(), 7);
    EXPECT_EQ(rarm(), 1);
    EXPECT_EQ(rartim(), 1);
    EXPECT_EQ(rdspm(), 2);
    EXPECT_EQ(rmemalt(), 1);
}

TEST_F(Interlocks, InhibitionCodesAreConvertedAndChecked) {
    std::strcpy(soh_code.data(), "5  ");
    // The setters return the code plus one, so 5 gives 6 and 127 gives 128, and a refusal is
    // negative. The stored byte is the code itself.
    EXPECT_EQ(set_soh(), 6);
    EXPECT_EQ(rom[11], 5);
    std::strcpy(stx_code.data(), " 31");
    EXPECT_EQ(set_stx(), 32);
    std::strcpy(can_code.data(), "127");
    EXPECT_EQ(set_can(), 128);

    // Blanks and 128 are no valid codes. 31 is refused here although set_stx accepted it above, so
    // the lower limit depends on which code is set.
    for (const char* bad : {"   ", "31 ", "128"}) {
        SCOPED_TRACE(bad);
        recorder.seen.clear();
        std::strcpy(inh_code.data(), bad);
        keys.key(kbd::ENTER);
        EXPECT_LT(set_inh(), 0);
        EXPECT_TRUE(ever_shown("Invalid Inhibit Code!"));
    }
    std::strcpy(hed_code.data(), "32");
    EXPECT_EQ(set_hed(), 33);
}

}  // namespace
