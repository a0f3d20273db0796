/*
 * Plays whole dialogues through pager_rdwrt, 0 for a read and 1 for a write, and checks the return
 * value, the order of the link calls, the texts in the window and whether every scripted key was
 * used. The fake link succeeds unless a test sets a result, a password reply or an effect before
 * the call. The read tests follow the path from opening the port through entry and password to the
 * records, and the write tests follow the steps and their pauses. Where one test runs several
 * dialogues, the link is mostly reset in between so that its calls belong to the latest one.
 */
#include "dialogue_fixture.h"
#include "image/family.h"

#include "dialogue/dialogue_family.h"
#include "dialogue/read_write_dialogue.h"
#include "image/addresses.h"
#include "image/options.h"
#include "link/serial_line.h"
#include "workflow/pager_steps.h"

#include <cstring>

namespace {

using fake_link::count;
using fake_link::line;

// Joins the recorded calls from index first on, each followed by a blank, so expected strings must
// end in a blank too.
std::string calls_from(std::size_t first) {
    std::string s;
    for (std::size_t i = first; i < line().calls.size(); ++i) s += line().calls[i] + " ";
    return s;
}

// The order of a full read: five system records, then twelve message records.
const std::string all_records =
    "sysfrd1 sysfrd2 sysfrd3 sysfrd4 sysfrd5 teird1 teird2 teird3 teird4 teird5 teird6 teird7 "
    "teird8 teird9 teird10 teird11 teird12 ";

class ReadDialogue : public DialogueTest {};

TEST_F(ReadDialogue, PortThatDoesNotAnswerEndsBeforeTheTitle) {
    line().port_status = 0x8000;
    keys.key(ENTER);
    EXPECT_EQ(pager_rdwrt(0), -1);
    EXPECT_TRUE(was_shown("Com Port 1 Not Responding!"));
    EXPECT_EQ(window_text(25, 1, 13), std::string(13, ' ')) << "no title before the port is ready";
    // The port is closed again even though it never became ready.
    EXPECT_EQ(calls_from(0), "open_port close_port ") << "nothing is sent";
    // An empty queue shows that the dialogue asked for exactly the keys in the script. Too few
    // would throw from read_byte, and too many would be left here.
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(ReadDialogue, ReadsEveryRecordAndShowsItsProgress) {
    // Five bytes, so that the terminating zero is copied along with the four characters.
    std::memcpy(pagerpsw.data(), "AB12", 5);
    keys.key(ENTER).key(' ');
    EXPECT_EQ(pager_rdwrt(0), 1);
    EXPECT_EQ(calls_from(0), "open_port entry " + all_records + "close_port ");
    EXPECT_EQ(window_text(25, 1, 13), "Reading Pager");
    EXPECT_EQ(window_text(10, 7, 46), "Entering Pager Command mode....     Successful");
    EXPECT_EQ(window_text(10, 8, 22), "Initializing Passwords");
    EXPECT_EQ(window_text(46, 8, 10), "Successful");
    EXPECT_EQ(window_text(36, 9, 20), "          Successful");
    EXPECT_EQ(window_text(10, 10, 33), "Reading Pre-Programmed Message 12");
    EXPECT_EQ(window_text(17, 14, 36), "Please Press Any Key to Continue    ");
    EXPECT_EQ(pagerpsw[0], '\0') << "a read forgets the new write password";
    EXPECT_EQ(window_text(3, 3, 20), std::string(20, ' ')) << "the batch questions are blanked";
}

TEST_F(ReadDialogue, EntryVerdictsEndInTheirBoxes) {
    struct Case {
        // The two sets of codes are not the same: entry result -2 becomes -3 for the caller, and
        // -3 becomes -2.
        int entry_result, dialogue_result;
        const char* box;
    };
    for (Case c :
         {Case{-1, -1, "Pager Connection Error!"}, Case{-2, -3, "Wrong Pager or this pager is LOCKED."},
          Case{-3, -2, "Pager Read/Write Error!"}}) {
        SCOPED_TRACE(c.entry_result);
        fake_link::reset();
        // was_shown searches every screen kept so far, so a box from the previous case would
        // otherwise count for this one.
        keys.screens.clear();
        line().entry_results = {c.entry_result};
        keys.key(ENTER).key(ENTER).key(' ');
        EXPECT_EQ(pager_rdwrt(0), c.dialogue_result);
        EXPECT_TRUE(was_shown(c.box));
        EXPECT_EQ(window_text(10, 7, 42), "Entering Pager Command mode....     FAILED");
        EXPECT_EQ(count("sysfrd1"), 0);
        EXPECT_EQ(keys.pending(), 0u);
    }
}

TEST_F(ReadDialogue, KeyThatStopsAnUnansweredEntryIsTakenNotLeftForTheBox) {
    // The key is put in front of the script and marked as waiting, so only a poll during the entry
    // can see it there. If it stayed queued, it would dismiss the error box and leave one scripted
    // key over.
    line().during_entry = [this] { keys.typed_now(ESC); };
    keys.key(ENTER).key(ENTER).key(' ');
    EXPECT_EQ(pager_rdwrt(0), -1);
    EXPECT_TRUE(was_shown("Pager Connection Error!"));
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(ReadDialogue, LockedPagerWithTheRightPassword) {
    // Result 2 means that the pager answered but wants its password first.
    line().entry_results = {2};
    // Four characters complete the answer without ENTER, and they are sent in upper case.
    keys.key(ENTER).type("ab1z").key(' ');
    EXPECT_EQ(pager_rdwrt(0), 1);
    ASSERT_EQ(line().sent_passwords.size(), 1u);
    EXPECT_EQ(line().sent_passwords[0], (std::array<std::uint8_t, 4>{'A', 'B', '1', 'Z'}));
    EXPECT_TRUE(was_shown("ENTER CURRENT PAGER PASSWORD:"));
    EXPECT_EQ(count("sysfrd1"), 1);
}

TEST_F(ReadDialogue, LockedPagerWithAWrongPassword) {
    line().entry_results = {2};
    // The fake link answers the password with K, which the dialogue treats as a refusal.
    line().password_replies = {'K'};
    // Three characters need ENTER to finish, and the missing fourth goes out as a blank. The later
    // keys answer the boxes.
    keys.key(ENTER).type("abc").key(ENTER).key(ENTER).key(' ');
    EXPECT_EQ(pager_rdwrt(0), -4);
    EXPECT_EQ(line().sent_passwords.at(0), (std::array<std::uint8_t, 4>{'A', 'B', 'C', ' '}));
    EXPECT_EQ(window_text(44, 4, 17), " INVALID PASSWORD");
    EXPECT_TRUE(was_shown("INVALID PASSWORD ENTERED"));
    EXPECT_EQ(count("sysfrd1"), 0);
}

TEST_F(ReadDialogue, FailingSystemRecordStopsTheRead) {
    pauid = this_family().models[0].id;  // a 512-baud model: its read sets the baud-rate bit
    brrc(2);
    line().entry_results = {2};
    // The third system record fails, so the fourth and all message records must not be requested.
    line().results["sysfrd3"] = -2;
    keys.key(ENTER).type("ab12").key(ENTER).key(' ');
    EXPECT_EQ(pager_rdwrt(0), -2);
    EXPECT_EQ(window_text(36, 9, 10), "FAILED    ");
    EXPECT_TRUE(was_shown("Pager Read/Write Error!"));
    EXPECT_EQ(count("sysfrd4"), 0);
    EXPECT_EQ(count("teird1"), 0);
    // The mask keeps bit 7 alone, since the rest of entry 53 is not at issue.
    EXPECT_EQ(rom[53] & 0x80, 0x80) << "the baud-rate bit is set from the model all the same";
}

TEST_F(ReadDialogue, FailingMessageRecordShowsWhere) {
    line().results["teird4"] = -1;
    keys.key(ENTER).key(ENTER).key(' ');
    EXPECT_EQ(pager_rdwrt(0), -1);
    // The trailing blanks are part of the check: the verdict field is cleared to its full width.
    EXPECT_EQ(window_text(10, 10, 48), "Reading Pre-Programmed Message 4    FAILED      ");
    EXPECT_EQ(count("teird5"), 0);
}

TEST_F(ReadDialogue, FailedReadLeavesTheImageAsItWas) {
    std::memcpy(pagerpsw.data(), "AB12", 5);
    const PagerImage before = pager_image;
    // Both effects change the image before the failure in teird3, so the read has to undo a
    // complete record as well as a broken one.
    line().effects["sysfrd2"] = [] { rom[20] ^= 0xFF; };   // a record that arrived whole
    line().effects["teird3"] = [] { func02[0] ^= 0xFF; };  // and one that did not
    line().results["teird3"] = -2;
    keys.key(ENTER).key(ENTER).key(' ');
    EXPECT_EQ(pager_rdwrt(0), -2);
    EXPECT_EQ(pager_image.rom, before.rom);
    EXPECT_EQ(pager_image.func02, before.func02);
    EXPECT_STREQ(pagerpsw.data(), "AB12") << "a failed read forgets nothing";

    // Only teird3 is cleared, so the effect on sysfrd2 stays and flips entry 20 once more. Had the
    // failed read kept its flip, the second would cancel it and the entry would equal the old
    // value.
    line().effects.erase("teird3");
    line().results.erase("teird3");
    keys.key(ENTER).key(' ');
    EXPECT_EQ(pager_rdwrt(0), 1);
    EXPECT_EQ(rom[20], before.rom[20] ^ 0xFF) << "a whole read keeps what arrived";
}

class WriteDialogue : public DialogueTest {};

TEST_F(WriteDialogue, ProgramsOnePagerStepByStep) {
    // One pager needs neither a step nor marks, so those answers are empty; the two group
    // passwords are still asked for.
    batch_setup("1", "", "");
    keys.key(' ').key(' ');
    EXPECT_EQ(pager_rdwrt(1), ENTER) << "the key that dismissed the notice";
    // Without a new password tpaswt is not called, yet the Password row below still ends as
    // passed.
    EXPECT_EQ(calls_from(0), "open_port entry sysfwt frwrwt datwt close_port ");
    EXPECT_EQ(window_text(25, 1, 17), "Pager Programming");
    const char* labels[] = {"Password", "System Data    ", "Preformed Msgs.", "System Time    ",
                            "System Date    "};
    for (int row = 8; row <= 12; ++row) {
        // Pads the shorter label with blanks to the 15 columns of the field before comparing.
        EXPECT_EQ(window_text(35, row, 15), std::string(labels[row - 8]).append(15, ' ').substr(0, 15));
        EXPECT_EQ(window_text(50, row, 8), "  Passed") << "row " << row;
    }
    ASSERT_EQ(line().clock.size(), 1u);
    // The fixture's clock reads 14:35 on calendar day 2, and the pager counts its days from Monday
    // as 0.
    EXPECT_EQ(line().clock[0], (std::array<int, 3>{1, 14, 35})) << "Tuesday is weekday code 1";
    EXPECT_EQ(clock.slept_us, 6u * 2000u * 1000u) << "2,000 ms pauses: one per step, two for the time";
    EXPECT_EQ(window_text(17, 14, 36), "Please Press Any Key to Continue    ");
}

TEST_F(WriteDialogue, WeekdayOfThePcClockBecomesThePagersCode) {
    // The PC counts from Sunday as 0, so Sunday becomes 6 and the other days move down by one. A
    // day outside 0 to 6 gives -1.
    for (int calendar = 0; calendar < 7; ++calendar)
        EXPECT_EQ(pager_weekday(calendar), calendar == 0 ? 6 : calendar - 1);
    EXPECT_EQ(pager_weekday(7), -1);

    struct Case {
        int calendar, code;
    };
    for (Case c : {Case{0, 6}, Case{1, 0}}) {  // Sunday and Monday
        // Empties the list of clock records, so that the size of one below holds for each case.
        fake_link::reset();
        clock.time_of_day.weekday = c.calendar;
        batch_setup("1", "", "");
        keys.key(' ').key(' ');
        pager_rdwrt(1);
        ASSERT_EQ(line().clock.size(), 1u);
        EXPECT_EQ(line().clock[0][0], c.code);
    }
}

TEST_F(WriteDialogue, NewWritePasswordGoesFirst) {
    std::memcpy(pagerpsw.data(), "wx9z", 5);
    batch_setup("1", "", "");
    keys.key(' ').key(' ');
    pager_rdwrt(1);
    EXPECT_EQ(calls_from(0), "open_port entry tpaswt sysfwt frwrwt datwt close_port ");
    EXPECT_EQ(line().sent_passwords.at(0), (std::array<std::uint8_t, 4>{'W', 'X', '9', 'Z'}));
    EXPECT_EQ(clock.slept_us, 8u * 2000u * 1000u) << "and two more for the password";
}

TEST_F(WriteDialogue, FailingStepStopsThatPagerAndIsNotReportedAsWritten) {
    struct Case {
        const char* routine;
        int row;
        // The password verdict starts at column 50, while the others have two blanks in front. The
        // length compared is taken from this text.
        const char* verdict;
        const char* calls;
    };
    for (Case c : {Case{"tpaswt", 8, "FAILED", "open_port entry tpaswt close_port "},
                   Case{"sysfwt", 9, "  FAILED", "open_port entry tpaswt sysfwt close_port "},
                   Case{"frwrwt", 10, "  FAILED", "open_port entry tpaswt sysfwt frwrwt close_port "}}) {
        SCOPED_TRACE(c.routine);
        fake_link::reset();
        // A new password is set for each case, so that tpaswt is part of the sequence.
        std::memcpy(pagerpsw.data(), "PW12", 5);
        line().results[c.routine] = -1;
        batch_setup("1", "", "");
        keys.key(' ').key(' ');
        EXPECT_EQ(pager_rdwrt(1), 0) << "no pager took every step: the edits are not saved";
        // The port is closed right after the failing routine, and no later step is called.
        EXPECT_EQ(calls_from(0), c.calls);
        EXPECT_EQ(window_text(50, c.row, static_cast<int>(std::strlen(c.verdict))), c.verdict);
    }
}

TEST_F(WriteDialogue, ReadForgetsTheNewPasswordSoTheNextWriteSendsNone) {
    std::memcpy(pagerpsw.data(), "WX9Z", 5);
    keys.key(ENTER).key(' ');
    pager_rdwrt(0);
    // Clears the calls of the read, so the count of tpaswt covers the write alone.
    fake_link::reset();
    batch_setup("1", "", "");
    keys.key(' ').key(' ');
    pager_rdwrt(1);
    EXPECT_EQ(count("tpaswt"), 0);
}

}  // namespace
