// Pages 13, 14 and 15: the lock of the inhibition-code page, the codes
// themselves and the pager password dialogue.
#include <cstring>

#include "fields_fixture.h"
#include "image/inhibit_codes.h"
#include "image/options.h"
#include "support/scripted_keys.h"

namespace {

class Passwords : public FieldsTest {
protected:
    void SetUp() override {
        FieldsTest::SetUp();
        std::strcpy(superpsw, "SUPERVISOR");
    }
    // Page 13 up to its question, answered "yes".
    void to_question_yes() { keys.key(kbd::ENTER).key(kbd::ENTER).key(kbd::ENTER).key(' '); }
};

constexpr int SPACE = ' ';

TEST_F(Passwords, CorrectSupervisorPasswordUnlocksPageFourteen) {
    to_question_yes();
    keys.key(kbd::ENTER).type("SUPERVISOR");
    EXPECT_EQ(run(13), kbd::PGUP);
    EXPECT_EQ(cinhcodes, 0);
    EXPECT_TRUE(ever_shown("ENTER SUPERVISOR PASSWORD:"));
    // Three Enters, Space and Enter came first; then the masked field waited.
    EXPECT_EQ(seen_form(5, 63, 10, 10), "**********");
}

TEST_F(Passwords, AbandonedOrWrongPasswordKeepsThePageLocked) {
    // Esc at the prompt does not quit: back on the question, which says "no ".
    to_question_yes();
    keys.key(kbd::ENTER).key(kbd::ESC).ext(kbd::PGUP);
    EXPECT_EQ(run(13), kbd::PGUP);
    EXPECT_EQ(cinhcodes, 1);
    EXPECT_EQ(seen_form(reads() - 1, 63, 8, 3), "no ");

    // Three wrong tries, each answered by error 6.
    recorder.seen.clear();
    to_question_yes();
    keys.ext(kbd::PGUP);
    for (const char* attempt : {"x", "SUPERVISO", "Supervis"})
        keys.type(attempt).key(kbd::ENTER).key(kbd::ENTER);
    keys.ext(kbd::PGUP);
    EXPECT_EQ(run(13), kbd::PGUP);
    EXPECT_EQ(cinhcodes, 1);
    EXPECT_TRUE(ever_shown("Passwords Did Not Match!"));
    EXPECT_EQ(seen_form(reads() - 1, 63, 8, 3), "no ");
}

TEST_F(Passwords, AYesLeftWithAFunctionKeyDoesNotUnlock) {
    for (int key : {kbd::F4, kbd::F2, kbd::F3, kbd::ESC}) {
        SCOPED_TRACE(key);
        cinhcodes = 1;
        to_question_yes();
        if (key == kbd::ESC)
            keys.key(key);
        else
            keys.ext(key);
        EXPECT_EQ(run(13), key);
        EXPECT_EQ(cinhcodes, 1);
    }
}

TEST_F(Passwords, ShortEntriesArePaddedBeforeTheComparison) {
    std::strcpy(superpsw, "AB        ");
    to_question_yes();
    keys.key(kbd::ENTER).type("AB").key(kbd::ENTER);
    EXPECT_EQ(run(13), kbd::PGUP);
    EXPECT_EQ(cinhcodes, 0);
}

TEST_F(Passwords, TogglesOfPageThirteenStoreAndMarkTheChange) {
    erralt(1);
    keys.key(SPACE).ext(kbd::PGUP);
    EXPECT_EQ(run(13), kbd::PGUP);
    EXPECT_EQ(rerralt(), 2);
    EXPECT_EQ(rd_wrt, 1);
}

TEST_F(Passwords, InhibitionCodesAreStoredOrAskedAgain) {
    std::strcpy(soh_code.data(), "001");
    std::strcpy(hed_code.data(), "033");
    std::strcpy(inh_code.data(), "040");
    keys.type("5")
        .key(kbd::ENTER)  // SOH 5
        .type("12")
        .key(kbd::ENTER)
        .key(kbd::ENTER)  // HED 12 refused: error 12
        .type("65")
        .key(kbd::ENTER)  // HED 65
        .key(kbd::ESC);
    EXPECT_EQ(run(14), kbd::ESC);
    EXPECT_TRUE(ever_shown("Invalid Inhibit Code!"));
    EXPECT_STREQ(soh_code.data(), "5  ");
    EXPECT_EQ(rom[11], 5);
    EXPECT_STREQ(hed_code.data(), "65 ");
    EXPECT_EQ(rom[12], 65);
    EXPECT_TRUE(edited_at(reads() - 1, 15, 6));  // on to INH
}

// The text stays as typed, the pager image keeps the code it had.
TEST_F(Passwords, ARefusedCodeLeftWithEscKeepsItsText) {
    std::strcpy(hed_code.data(), "033");
    ASSERT_EQ(hed(33), 34);
    keys.key(kbd::ENTER)
        .type("200")
        .key(kbd::ENTER)  // a full field ends by itself; error 12
        .key(kbd::ESC)
        .key(kbd::ENTER);  // still refused when Esc leaves
    EXPECT_EQ(run(14), kbd::ESC);
    EXPECT_STREQ(hed_code.data(), "200");
    EXPECT_EQ(rom[12], 33);
}

// Page 15 up to the supervisor password.
void to_supervisor(kbd::ScriptedKeys& keys) { keys.key(SPACE).key(kbd::ENTER); }

TEST_F(Passwords, NewPagerPasswordIsSavedPaddedAfterTwoEqualEntries) {
    to_supervisor(keys);
    keys.type("SUPERVISOR").type("ab").key(kbd::ENTER).type("ab").key(kbd::ENTER).ext(kbd::PGUP);
    EXPECT_EQ(run(15), kbd::PGUP);
    EXPECT_STREQ(pagerpsw.data(), "ab  ");
    EXPECT_TRUE(ever_shown("NEW PASSWORD SAVED IN EDIT STRING"));
    EXPECT_TRUE(ever_shown("PLEASE RE-ENTER FOR VERIFICATION:"));

    // Enter at both prompts: no password is written from now on.
    to_supervisor(keys);
    keys.type("SUPERVISOR").key(kbd::ENTER).key(kbd::ENTER).ext(kbd::PGDN);
    EXPECT_EQ(run(15), kbd::PGDN);
    EXPECT_STREQ(pagerpsw.data(), "");
}

TEST_F(Passwords, MismatchOrAbortKeepsTheOldPagerPassword) {
    std::strcpy(pagerpsw.data(), "OLD1");
    to_supervisor(keys);
    keys.type("SUPERVISOR").type("abcd").type("abce").key(kbd::ENTER);  // error 5
    to_supervisor(keys);
    keys.type("SUPERVISOR").key(kbd::ESC).key(kbd::ENTER);  // error 5
    to_supervisor(keys);
    keys.ext(kbd::F4);  // back to the question
    keys.key(kbd::ESC);
    EXPECT_EQ(run(15), kbd::ESC);
    EXPECT_STREQ(pagerpsw.data(), "OLD1");
    EXPECT_TRUE(ever_shown("Passwords Did not Match or was Aborted"));
}

TEST_F(Passwords, WithYesShownEveryMovementKeyAsksForThePassword) {
    for (int key : {kbd::PGUP, kbd::PGDN, kbd::UP, kbd::RIGHT}) {
        SCOPED_TRACE(key);
        recorder.seen.clear();
        keys.key(SPACE).ext(key).key(kbd::ESC).key(kbd::ESC);
        EXPECT_EQ(run(15), kbd::ESC);
        EXPECT_TRUE(ever_shown("ENTER SUPERVISOR PASSWORD:"));
    }
    // With "no " the same keys move: Enter and Down on, Left back.
    keys.key(kbd::ENTER);
    EXPECT_EQ(run(15), kbd::PGUP);
    keys.ext(kbd::LEFT);
    EXPECT_EQ(run(15), kbd::PGDN);
}

}  // namespace
