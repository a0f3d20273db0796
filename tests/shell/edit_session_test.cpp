// The edit session: page movement, the lock of page 14, and what Esc, F2, F3
// and F4 ask and do to the page and the changes flag.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "edit_session_fixture.h"
#include "tui/system_settings.h"

namespace {

// shown_at() and ever_shown() search whole screen rows for these texts, so each must match what
// the session draws letter for letter, spelling and question marks included. A question reworded
// there has to be reworded here too.
constexpr const char* quit_unchanged = "Quit Editing Pager Parameters?";
constexpr const char* quit_pager = "Quit without saving to pager?";
constexpr const char* quit_file = "Quit without saving to File?";
constexpr const char* load_question = "Continue with the loading of defualt values?";
constexpr const char* read_question = "Continue reading the values from the pager?";
constexpr const char* read_write_question = "Continue with Read/Write??";

// --- the dispatch on its own ---

using DispatchTest = EditSessionTest;

// inc_pgnum() gets key, page and changes flag by address and may alter all three. 73 and 81 are
// the scan codes of PgUp and PgDn: PgUp goes forward, PgDn back, and 1 and 15 are neighbours.
// Pages 13 and 14 step on to 14 and 15 here, so the skipping of the locked page is not the
// dispatch's work; the sessions below test it. Other keys leave the page alone.
TEST_F(DispatchTest, PageKeysMoveWithWrapAroundAndAskNothing) {
    struct Case {
        int page, key, expected;
    };
    const Case cases[] = {{1, 73, 2},   {14, 73, 15}, {15, 73, 1}, {1, 81, 15}, {7, 81, 6},
                          {13, 73, 14}, {5, 13, 5},   {5, 0, 5},   {5, 72, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " key " << c.key);
        paint_background();
        // Compared again after the call: a page key must not draw anything, not even a box that is
        // opened and closed without restoring every cell.
        const Screen before = snapshot();
        int key = c.key, page = c.page, rdwrt = 1;
        inc_pgnum(&key, &page, &rdwrt);
        EXPECT_EQ(page, c.expected);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(rdwrt, 1);
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_TRUE(recorder.seen.empty());
}

// The mode picks between pager and file wording only when the flag is set. With the flag at 0,
// modes 0 and 3 ask the same neutral question.
TEST_F(DispatchTest, EscAsksTheQuestionForTheModeAndChanges) {
    struct Case {
        int mode, rdwrt;
        const char* question;
    };
    const Case cases[] = {
        {0, 0, quit_unchanged}, {0, 1, quit_pager}, {1, 1, quit_file}, {3, 0, quit_unchanged}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        help_key_sel = c.mode;
        // Screens pile up over the rounds of the loop. Without this, read 0 would still be the
        // question of the first case.
        recorder.seen.clear();
        keys.type("n");
        int key = 27, page = 6, rdwrt = c.rdwrt;
        inc_pgnum(&key, &page, &rdwrt);
        ASSERT_EQ(recorder.seen.size(), 1U);
        EXPECT_TRUE(shown_at(0, c.question));
        // A refused Esc is handed back as key 0, while a confirmed one stays 27 (next test). The
        // page and the flag must come through the refusal unchanged.
        EXPECT_EQ(key, 0);
        EXPECT_EQ(page, 6);
        EXPECT_EQ(rdwrt, c.rdwrt);
    }
}

TEST_F(DispatchTest, OnlyTheLetterYConfirmsLeaving) {
    struct Case {
        int answer;
        bool extended;
        int key_after;
    };
    // Enter and a second Esc count as a refusal, so neither can leave by accident. F2 stands for
    // the extended keys, which arrive as a 0 byte followed by a scan code.
    const Case cases[] = {{'y', false, 27}, {'Y', false, 27}, {'n', false, 0},
                          {13, false, 0},   {27, false, 0},   {kbd::F2, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        if (c.extended) {
            keys.ext(c.answer);
        } else {
            keys.key(c.answer);
        }
        int key = 27, page = 3, rdwrt = 0;
        inc_pgnum(&key, &page, &rdwrt);
        EXPECT_EQ(key, c.key_after);
        EXPECT_EQ(page, 3);
        // The answer must be taken whole. If the second byte of F2 stayed behind, the next key
        // read would take it for a key of its own.
        EXPECT_EQ(keys.pending(), 0U);
    }
}

// 60 is the scan code of F2. Unchanged data is replaced at once; changed data needs a yes. After
// "n" the page is still 9 and the flag 1, after "Y" the page is 1 and the flag 0.
TEST_F(DispatchTest, LoadDefaultsAsksOnlyWhenThereAreChanges) {
    struct Case {
        int rdwrt;
        const char* answer;  // nullptr: no question expected
        int loads, page, rdwrt_after;
    };
    const Case cases[] = {{0, nullptr, 1, 1, 0}, {1, "n", 0, 9, 1}, {1, "Y", 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rdwrt);
        calls() = {};
        recorder.seen.clear();
        paint_background();
        if (c.answer != nullptr) keys.type(c.answer);
        int key = 60, page = 9, rdwrt = c.rdwrt;
        inc_pgnum(&key, &page, &rdwrt);
        EXPECT_EQ(recorder.seen.size(), c.answer != nullptr ? 1U : 0U);
        if (c.answer != nullptr) {
            EXPECT_TRUE(shown_at(0, load_question));
        }
        EXPECT_EQ(calls().load_defaults, c.loads);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(rdwrt, c.rdwrt_after);
        EXPECT_TRUE(frame_drawn());  // also after a refusal
    }
}

// The menu left with 0 or a configuration file that could not be read has
// replaced nothing: the edits stay marked, so Esc still warns about them.
TEST_F(DispatchTest, LoadDefaultsClearsTheFlagOnlyWhenSomethingWasLoaded) {
    struct Case {
        int result, rdwrt_after;
    };
    // '0' is the character, 48, not the number 0. All three results lead to page 1, so the flag
    // alone tells a load from a failure.
    const Case cases[] = {{'0', 1}, {-1, 1}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        results().load_defaults = c.result;
        keys.type("y");
        int key = 60, page = 9, rdwrt = 1;
        inc_pgnum(&key, &page, &rdwrt);
        EXPECT_EQ(page, 1);
        EXPECT_EQ(rdwrt, c.rdwrt_after);
        recorder.seen.clear();
        keys.type("n");
        // The second call gets the flag just as the first left it. After '0' or -1 it is still 1
        // and Esc asks about saving to the pager; after 1 it is 0 and Esc asks the neutral
        // question.
        key = 27;
        inc_pgnum(&key, &page, &rdwrt);
        EXPECT_TRUE(shown_at(0, c.rdwrt_after == 1 ? quit_pager : quit_unchanged));
    }
}

// 61 is the scan code of F3. Unlike F2 it asks even without changes, and the flag only selects the
// wording.
TEST_F(DispatchTest, ReadAsksAndClearsTheFlagOnlyAfterAGoodRead) {
    struct Case {
        int rdwrt;
        const char* answer;
        int result;
        const char* question;
        bool read;
        int page, rdwrt_after;
    };
    // With changes marked, a yes leads to page 1 after result 1 and after -2 alike. Without
    // changes only result 1 does so; 0 and -1 stay on page 9. The flag never goes from 0 to 1
    // here.
    const Case cases[] = {
        {1, "n", 1, read_question, false, 9, 1},
        {1, "y", 1, read_question, true, 1, 0},
        // The read failed: the image is not the pager's, so the changes stay marked.
        {1, "y", -2, read_question, true, 1, 1},
        {0, "y", 1, read_write_question, true, 1, 0},
        {0, "Y", 0, read_write_question, true, 9, 0},
        {0, "y", -1, read_write_question, true, 9, 0},
        {0, "x", 1, read_write_question, false, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rdwrt << " " << c.answer << " " << c.result);
        calls() = {};
        results().pager = c.result;
        recorder.seen.clear();
        keys.type(c.answer);
        int key = 61, page = 9, rdwrt = c.rdwrt;
        inc_pgnum(&key, &page, &rdwrt);
        ASSERT_EQ(recorder.seen.size(), 1U);
        EXPECT_TRUE(shown_at(0, c.question));
        // Comparing the whole list checks two things: the dialogue ran once or not at all, and its
        // argument was 0, which means read. A write passes 1.
        EXPECT_EQ(calls().pager, c.read ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_TRUE(calls().file.empty());
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(rdwrt, c.rdwrt_after);
        EXPECT_TRUE(frame_drawn());
    }
}

// 62 is the scan code of F4. The question is the general read/write one although there are
// changes, since writing does not lose them. Only result 1 clears the flag; 0 and -1 both count as
// failures.
TEST_F(DispatchTest, WriteInPagerModeAsksAndKeepsThePage) {
    struct Case {
        const char* answer;
        int result;
        bool written;
        int rdwrt_after;
    };
    const Case cases[] = {{"y", 1, true, 0}, {"y", 0, true, 1}, {"y", -1, true, 1}, {"n", 1, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.result);
        calls() = {};
        results().pager = c.result;
        recorder.seen.clear();
        keys.type(c.answer);
        int key = 62, page = 11, rdwrt = 1;
        inc_pgnum(&key, &page, &rdwrt);
        ASSERT_EQ(recorder.seen.size(), 1U);
        EXPECT_TRUE(shown_at(0, read_write_question));
        EXPECT_EQ(calls().pager, c.written ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(page, 11);
        EXPECT_EQ(rdwrt, c.rdwrt_after);
        EXPECT_TRUE(frame_drawn());
    }
}

TEST_F(DispatchTest, WriteInFileModeSavesWithoutAQuestion) {
    // Mode 1 sends F4 to the file dialogue instead of the pager's. No key is scripted in this
    // test, so a question would find no answer waiting.
    help_key_sel = 1;
    results().file = 1;
    int key = 62, page = 4, rdwrt = 1;
    inc_pgnum(&key, &page, &rdwrt);
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(calls().file, std::vector<int>{1});
    EXPECT_TRUE(calls().pager.empty());
    EXPECT_EQ(rdwrt, 0);
    EXPECT_EQ(page, 4);
    EXPECT_TRUE(frame_drawn());
}

TEST_F(DispatchTest, FailedFileWriteShowsErrorFourteenAndKeepsTheChanges) {
    help_key_sel = 1;
    results().file = -1;
    // Enter dismisses the error box, which accounts for the single screen recorded below.
    keys.key(13);
    int key = 62, page = 4, rdwrt = 1;
    inc_pgnum(&key, &page, &rdwrt);
    ASSERT_EQ(recorder.seen.size(), 1U);
    EXPECT_TRUE(shown_at(0, "File Not Written"));
    EXPECT_TRUE(shown_at(0, "Changes Have NOT been saved to Disk"));
    EXPECT_EQ(rdwrt, 1);
    EXPECT_EQ(page, 4);
    EXPECT_TRUE(frame_drawn());
}

// --- whole sessions ---

class SessionTest : public EditSessionTest {
protected:
    // On page 13: "CHANGE RECEIVE INHIBITION CODES:" answered yes, then the
    // whole supervisor password, which fills its field.
    void unlock_inhibition_codes() { keys.key(13).key(13).key(13).type(" ").key(13).type(superpsw); }
};

// The form colours are set to 14 on 1 so that the expected attribute, (1 << 4) | 14 = 0x1E, comes
// from the settings in force.
TEST_F(SessionTest, StartsOnPageOneAfterTheSelfClosingNotice) {
    colors[form_fg] = 14;
    colors[form_bg] = 1;
    // All keys are queued before editpager() is called, because it returns only once the quit
    // question has been answered with yes.
    quit();
    editpager();
    EXPECT_GE(clock.slept_us, 1'000'000U);  // the notice waited its second, not for a key
    ASSERT_EQ(recorder.seen.size(), 2U);    // Esc and the answer, nothing else
    EXPECT_EQ(seen_text(0, 3, 2, 3), "E1 ");
    EXPECT_EQ(seen_text(0, 3, 5, 12), "ADDRESS 1 - ");
    EXPECT_FALSE(shown_at(0, "Factory Defaults will be Displayed!"));
    EXPECT_EQ(seen_cell(0, 1, 1).ch, 201);
    EXPECT_EQ(seen_cell(0, 1, 1).attr, 0x1E);  // the form colours
    EXPECT_TRUE(shown_at(1, quit_unchanged));
}

TEST_F(SessionTest, NextPageSkipsTheLockedInhibitionCodePageAndWraps) {
    // Twelve presses lead from page 1 to page 13, the thirteenth jumps to 15, the fourteenth wraps
    // to 1 and the fifteenth ends on 2. That makes sixteen tags with the starting page.
    next_pages(15);
    quit();
    editpager();
    const std::vector<std::string> expected = {"E1 ", "E2 ", "E3 ", "E4 ", "E5 ", "E6 ", "E7 ", "E8 ",
                                               "E9 ", "E10", "E11", "E12", "E13", "E15", "E1 ", "E2 "};
    EXPECT_EQ(tags_seen(), expected);
}

TEST_F(SessionTest, EveryPageOpensWithTheHelpOfItsFirstField) {
    // Page 14 has no entry because it stays locked in this run. 0xF9 is a single screen character,
    // so the length in bytes is also the width in columns.
    const std::pair<const char*, const char*> pages[] = {
        {"E1 ", " ADDRESS 1:"},
        {"E2 ", " ADDRESS 1A DATA TYPE:"},
        {"E3 ", " ADDRESS 2C DATA TYPE:"},
        {"E4 ", " OPTIONAL ALERT (\xF9\xF9) POSITION:"},
        {"E5 ", " DUPLICATE MESSAGE DETECTION: "},
        {"E6 ", " PRESET MESSAGE FUNCTION: "},
        {"E7 ", " PRESET MESSAGE 1: "},
        {"E8 ", " PRESET MESSAGE 7: "},
        {"E9 ", " SCREEN RESET TIME: "},
        {"E10", " MAIL DROP FOR ADDRESS 1A:"},
        {"E11", " MAIL DROP FOR ADDRESS 2C: "},
        {"E12", " INF PREFIX ON MAIL DROP CALLS: "},
        {"E13", " MESSAGE ERROR ALERT FUNCTION: "},
        {"E15", " CHANGE OR ADD WRITE PASSWORD: "},
    };
    next_pages(13);
    quit();
    editpager();
    for (auto [tag, help] : pages) {
        SCOPED_TRACE(tag);
        std::size_t read = 0;
        while (read < recorder.seen.size() && seen_text(read, 3, 2, 3) != tag) ++read;
        // A tag that never appeared leaves read at the end of the list, and this stops the test
        // before seen_text() is asked for a screen that does not exist.
        ASSERT_LT(read, recorder.seen.size());
        EXPECT_EQ(seen_text(read, 3, 16, static_cast<int>(std::strlen(help))), help);
    }
}

TEST_F(SessionTest, PreviousPageWrapsAndSkipsTheLockedPage) {
    // From page 1 back to 15, then past 14 to 13, then to 12: the lock is skipped in this
    // direction too.
    keys.ext(kbd::PGDN).ext(kbd::PGDN).ext(kbd::PGDN);
    quit();
    editpager();
    EXPECT_EQ(tags_seen(), (std::vector<std::string>{"E1 ", "E15", "E13", "E12"}));
}

TEST_F(SessionTest, FileModeTagsEveryPageWithC) {
    help_key_sel = 1;
    next_pages(2);
    quit();
    editpager();
    EXPECT_EQ(tags_seen(), (std::vector<std::string>{"C1 ", "C2 ", "C3 "}));
}

TEST_F(SessionTest, RefusedEscShowsTheSamePageWithItsValues) {
    next_pages(1);
    keys.key(kbd::ESC).type("n");
    quit();
    editpager();
    EXPECT_EQ(tags_seen(), (std::vector<std::string>{"E1 ", "E2 "}));
    // Key reads: PgUp (2), Esc, "n" on page 2, then Esc, "y".
    ASSERT_EQ(recorder.seen.size(), 6U);
    EXPECT_TRUE(shown_at(3, quit_unchanged));
    // Screen 2 is page 2 before the question and screen 4 is the page after the refusal. Columns 2
    // to 79 leave out the frame's sides.
    for (int row = 4; row <= 14; ++row) EXPECT_EQ(seen_text(4, 2, row, 78), seen_text(2, 2, row, 78)) << row;
    EXPECT_TRUE(shown_at(5, quit_unchanged));  // still no changes
}

TEST_F(SessionTest, AChangedFieldMakesEscAskAboutSaving) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        help_key_sel = mode;
        recorder.seen.clear();
        next_pages(1);
        keys.type(" ");  // page 2's first field: the next data type
        quit();
        editpager();
        // The last key read is the "y", so its screen is the one that still shows the quit
        // question.
        EXPECT_TRUE(shown_at(recorder.seen.size() - 1, mode == 0 ? quit_pager : quit_file));
    }
}

TEST_F(SessionTest, FailedFileWriteLeavesTheChangesForTheQuitQuestion) {
    help_key_sel = 1;
    // The dispatch test fails the write with -1; 0 must be taken as a failure as well.
    results().file = 0;
    next_pages(1);
    keys.type(" ").ext(kbd::F4).key(13);  // change, save (fails), dismiss error 14
    quit();
    editpager();
    EXPECT_EQ(calls().file, std::vector<int>{1});
    EXPECT_TRUE(ever_shown("File Not Written"));
    EXPECT_EQ(tags_seen(), (std::vector<std::string>{"C1 ", "C2 "}));
    EXPECT_TRUE(shown_at(recorder.seen.size() - 1, quit_file));
}

TEST_F(SessionTest, LoadingDefaultsReturnsToPageOneWithTheFrameRedrawn) {
    next_pages(3);
    // Nothing has been changed, so F2 loads without a question and needs no answer in the script.
    keys.ext(kbd::F2);
    quit();
    editpager();
    EXPECT_EQ(calls().load_defaults, 1);
    EXPECT_EQ(tags_seen(), (std::vector<std::string>{"E1 ", "E2 ", "E3 ", "E4 ", "E1 "}));
    const std::size_t last = recorder.seen.size() - 1;
    EXPECT_EQ(seen_cell(last, 1, 1).ch, 201);
    EXPECT_EQ(seen_text(last, 33, 15, 12), "MESSAGE AREA");
    EXPECT_EQ(seen_text(last, 1, 25, 80), std::string(80, ' '));
}

TEST_F(SessionTest, SupervisorPasswordOpensTheInhibitionCodePageForOneVisit) {
    next_pages(12);  // page 13
    // These keys walk through the fields of page 13 and only work if that page has just been
    // opened, at its first field.
    unlock_inhibition_codes();
    keys.ext(kbd::PGUP);  // page 14 to page 15
    keys.ext(kbd::PGDN);  // back: locked again, so page 13
    quit();
    editpager();
    const std::vector<std::string> tags = tags_seen();
    // Taking the last four tags below would reach before the start of a shorter list.
    ASSERT_GE(tags.size(), 4U);
    EXPECT_EQ(std::vector<std::string>(tags.end() - 4, tags.end()),
              (std::vector<std::string>{"E13", "E14", "E15", "E13"}));
    // The tag alone could be drawn without the form; this text belongs to the page's own fields.
    EXPECT_TRUE(ever_shown("\"SOH\" CODE:"));
}

// Refusing Esc normally shows the same page again, as on page 2 above. Page 14 is the exception:
// its one visit is used up, so the session falls back to 13, and PgUp from there goes to 15.
TEST_F(SessionTest, LeavingTheInhibitionCodePageWithoutMovingGoesBackToPageThirteen) {
    next_pages(12);
    unlock_inhibition_codes();
    keys.key(kbd::ESC).type("n");  // on page 14: stay
    keys.ext(kbd::PGUP);           // page 13 to 15: the lock is back
    quit();
    editpager();
    const std::vector<std::string> tags = tags_seen();
    ASSERT_GE(tags.size(), 4U);
    EXPECT_EQ(std::vector<std::string>(tags.end() - 4, tags.end()),
              (std::vector<std::string>{"E13", "E14", "E13", "E15"}));
}

}  // namespace
