/*
 * Runs the read and programming steps against the fake link, partly by calling the step functions
 * with a recording observer and partly by playing a whole batch through pager_rdwrt with scripted
 * keys. The steps work on the global pager image, while the fake link supplies their return codes
 * and runs small effects that stand for bytes arriving from a pager. Hooks and programming
 * settings are global too, so the fixture puts them back after each test. Results and effects have
 * to be set after fake_link::reset, which drops the earlier ones. The last tests cover the
 * comparison of two images and the backup made before a write.
 */
#include "dialogue_fixture.h"

#include "../support/scratch_dir.h"
#include "image/addresses.h"
#include "image/family.h"
#include "image/inhibit_codes.h"
#include "image/pager_image.h"
#include "link/serial_line.h"
#include "workflow/pager_backup.h"
#include "workflow/pager_steps.h"
#include "workflow/pager_verify.h"

#include "dialogue/read_write_dialogue.h"
#include <filesystem>

#include <cctype>
#include <string>
#include <vector>

namespace {

using fake_link::count;
using fake_link::line;

// Every report of the steps, as "started name" / "name rc".
class RecordingObserver : public StepObserver {
public:
    // A detail of 0 is left out of the text: message record 4 gives "+read message 4", while a
    // step without a detail gives just "+set date".
    void step_started(Step step, int detail) override {
        events.push_back(std::string("+") + step_name(step) + (detail ? " " + std::to_string(detail) : ""));
    }
    // The leading "+" is missing here, so a start and a result of the same step cannot be confused
    // in the list.
    void step_result(Step step, int rc, int) override {
        events.push_back(std::string(step_name(step)) + " " + std::to_string(rc));
    }
    void message(const std::string& text) override { events.push_back("message " + text); }
    std::vector<std::string> events;
};

// Hooks that refuse when told to and record what they were called with.
class RecordingHooks : public ProgrammingHooks {
public:
    // The call is recorded before the refusal is returned, so a refused pager counts as tried. An
    // empty refusal lets the pager through.
    std::string before_programming(int pager, const PagerAddresses& addresses) override {
        before.push_back({pager, addresses.ids[0]});
        return refusal;
    }
    // Called for a refused pager as well, with the negative result of the refusal.
    void after_programming(int pager, const PagerAddresses& addresses, int result) override {
        after.push_back({pager, addresses.ids[0], result});
    }
    std::string refusal;
    // Rows are {pager, address 1} in before and {pager, address 1, result} in after, which lets a
    // test compare them with plain lists.
    std::vector<std::vector<int>> before, after;
};

// All other fields of the plan keep their defaults.
PagerPlan plan_of(int pager) {
    PagerPlan plan;
    plan.pager = pager;
    return plan;
}

class PagerSteps : public DialogueTest {
protected:
    // The global hooks pointer may point at the member below, so it must be cleared before the
    // fixture is destroyed. The settings are cleared so that verification or a backup folder does
    // not carry over into the next test.
    void TearDown() override {
        set_programming_hooks(nullptr);
        set_programming_settings({});
        DialogueTest::TearDown();
    }
    RecordingObserver observer;
    RecordingHooks hooks;
};

TEST_F(PagerSteps, ProgrammingReportsEveryStepAndStopsAtTheFirstFailure) {
    struct Case {
        const char* failing;  // routine that fails, "" for none
        int result;
        // Only the end of the event list is compared, so the earlier steps need not be spelled
        // out. In a failing case the list must end with the failed step, which shows that no later
        // step was started.
        std::vector<std::string> last_events;
    };
    const Case cases[] = {
        {"", 1, {"+set date", "set date 1", "+write clock record", "write clock record 1"}},
        {"sysfwt", -2, {"+write password", "write password 1", "+write system data", "write system data -2"}},
        {"datwt", -1, {"set date 1", "+write clock record", "write clock record -1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        fake_link::reset();
        observer.events.clear();
        // An empty name starts with the terminating zero, so the first case sets no failure and
        // every routine succeeds.
        if (*c.failing) line().results[c.failing] = c.result;
        EXPECT_EQ(program_pager(observer), c.result);
        // Must stop the test when there are too few events: the iterator arithmetic below would
        // otherwise reach in front of the first one.
        ASSERT_GE(observer.events.size(), c.last_events.size());
        EXPECT_EQ(std::vector<std::string>(observer.events.end() - static_cast<long>(c.last_events.size()),
                                           observer.events.end()),
                  c.last_events);
    }
}

TEST_F(PagerSteps, ReadReportsEachMessageRecord) {
    // Record 4 fails, so its start and its result have to be the last two events; a start of
    // record 5 would push them back.
    line().results["teird4"] = -2;
    EXPECT_EQ(read_pager(observer), -2);
    EXPECT_EQ(observer.events.back(), "read message -2");
    EXPECT_EQ(observer.events[observer.events.size() - 2], "+read message 4");
}

// The codes of page 14 are kept twice, as typed and as the pager holds them;
// a read brings both to the pager's codes, so a file saved after it (or a
// backup) holds what the pager held. A failed read changes neither.
TEST_F(PagerSteps, ReadShowsThePagersInhibitionCodes) {
    // Run as an effect of the first system record: it overwrites entries 11 to 15 of the image the
    // way a record from the pager would.
    const auto pager_codes = [] {
        const int codes[5] = {3, 110, 65, 90, 31};
        for (int i = 0; i < 5; ++i) rom[11 + i] = codes[i];
    };
    const CodeText soh_before = soh_code;
    const int entry_before = rom[11];
    line().effects["sysfrd1"] = pager_codes;
    // The codes arrive with sysfrd1 and the failure comes only with teird4, so the image has
    // already changed when the read fails and must be put back.
    line().results["teird4"] = -2;
    ASSERT_EQ(read_pager(observer), -2);
    EXPECT_EQ(soh_code, soh_before);
    EXPECT_EQ(rom[11], entry_before);

    // Drops the failure of teird4 but also the effect, which is why the effect is set again.
    fake_link::reset();
    line().effects["sysfrd1"] = pager_codes;
    ASSERT_EQ(read_pager(observer), 1);
    // The typed form is three characters wide and padded on the right, so 3 becomes "3" and two
    // blanks while 110 fills the field.
    EXPECT_STREQ(soh_code.data(), "3  ");
    EXPECT_STREQ(hed_code.data(), "110");
    EXPECT_STREQ(inh_code.data(), "65 ");
    EXPECT_STREQ(can_code.data(), "90 ");
    EXPECT_STREQ(stx_code.data(), "31 ");
}

TEST_F(PagerSteps, HooksSurroundProgrammingAndMayRefuseAPager) {
    adrs1(123456);
    set_programming_hooks(&hooks);

    EXPECT_EQ(program_entered_pager(plan_of(3), observer).result, 1);
    EXPECT_EQ(hooks.before, (std::vector<std::vector<int>>{{3, 123456}}));
    EXPECT_EQ(hooks.after, (std::vector<std::vector<int>>{{3, 123456, 1}}));

    fake_link::reset();
    hooks.refusal = "cap code 0123456 already given";
    const PagerOutcome refused = program_entered_pager(plan_of(4), observer);
    // Only the sign is fixed here; the exact code is compared below with what after_programming
    // was given.
    EXPECT_LT(refused.result, 0);
    EXPECT_EQ(refused.refusal, hooks.refusal);
    EXPECT_EQ(count("sysfwt") + count("frwrwt") + count("datwt") + count("tpaswt"), 0) << "nothing written";
    EXPECT_EQ(hooks.after.back(), (std::vector<int>{4, 123456, refused.result}));
}

TEST_F(PagerSteps, BatchShowsARefusedPagerAndGoesOnOrStopsAsTheUserChooses) {
    set_programming_hooks(&hooks);
    hooks.refusal = "cap code already given";
    struct Case {
        int key_at_box;
        int pagers_tried;
    };
    // A blank at the first box goes on to pager 2, which is refused too, so two are tried. ESC
    // ends the batch after one.
    for (Case c : {Case{' ', 2}, Case{ESC, 1}}) {
        fake_link::reset();
        hooks.before.clear();
        adrs1(1000);
        adrs2(2000);
        batch_setup("2", "1", "NN");
        keys.key(' ').key(c.key_at_box);
        // These two keys are added only when the batch goes on. Left in the script after ESC, they
        // would show up in the pending count at the end.
        if (c.key_at_box != ESC) keys.key(' ').key(' ');  // the second pager, its box
        keys.key(' ');                                    // the closing line
        EXPECT_EQ(pager_rdwrt(1), 0) << "no pager was programmed";
        EXPECT_TRUE(was_shown("Pager 1 NOT Programmed:"));
        EXPECT_TRUE(was_shown("cap code already given"));
        EXPECT_EQ(static_cast<int>(hooks.before.size()), c.pagers_tried);
        EXPECT_EQ(count("sysfwt"), 0);
        EXPECT_EQ(keys.pending(), 0u);
    }
}

TEST_F(PagerSteps, AnEmptyPasswordNeverGoesOutAsTheClearCode) {
    using Bytes = std::array<std::uint8_t, 4>;
    // Null for a family that has no clear code; the cases that need one are then left out.
    const char* clear = this_family().clear_password;
    // An empty answer differs from four zero bytes in its last three bytes, and that difference is
    // what the test guards.
    const Bytes empty_answer{0x00, 0xFF, 0xFF, 0xFF};
    struct Case {
        const char* typed;
        PasswordUse use;
        Bytes sent;
    };
    std::vector<Case> cases = {
        {"", PasswordUse::current, empty_answer},
        {"", PasswordUse::group, empty_answer},
        {"ab1 ", PasswordUse::current, {'A', 'B', '1', ' '}},
    };
    if (clear != nullptr) {
        // The clear code zeroes the buffer; an empty answer after it must not
        // send those zeros again.
        cases.push_back({clear, PasswordUse::current, {0, 0, 0, 0}});
        cases.push_back({"", PasswordUse::current, empty_answer});
        // The empty list is only a placeholder: the expected bytes are worked out from the clear
        // code in the loop.
        cases.push_back({clear, PasswordUse::group, {}});  // a group password is sent as typed
        cases.push_back({"", PasswordUse::group, empty_answer});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fake_link::reset();
        Bytes expected = c.sent;
        // Compares pointers, not text, which is enough because the case holds the very pointer
        // returned by the family. The expected bytes are in upper case because answers are sent
        // that way, as "ab1 " goes out as "AB1 ".
        if (c.use == PasswordUse::group && c.typed == clear)
            for (int i = 0; i < 4; ++i) expected[i] = static_cast<std::uint8_t>(std::toupper(clear[i]));
        EXPECT_EQ(answer_password(c.typed, c.use, observer), ACK);
        // The reset at the top of the loop empties the list, so entry 0 belongs to this case.
        EXPECT_EQ(line().sent_passwords.at(0), expected);
    }
}

TEST_F(PagerSteps, ARefusedClockRecordFailsThePagerInTheWindow) {
    line().results["datwt"] = -2;
    batch_setup("1", "", "");
    keys.key(' ').key(' ');
    EXPECT_EQ(pager_rdwrt(1), 0) << "the pager is not programmed";
    // Rows 8 to 11 are the steps before the date, and they keep their verdict although the pager
    // as a whole fails.
    for (int row = 8; row <= 11; ++row) EXPECT_EQ(window_text(50, row, 8), "  Passed") << row;
    EXPECT_EQ(window_text(35, 12, 15), "System Date    ");
    EXPECT_EQ(window_text(50, 12, 8), "  FAILED");
}

TEST(PagerVerify, DifferencesAreNamedByTheirFields) {
    reset_pager_image();
    const PagerImage sent = pager_image;
    struct Case {
        const char* field;
        // Lambdas without captures fit a plain function pointer. Each flips bits inside a single
        // field, so exactly one mismatch must come back.
        void (*change)(PagerImage&);
    };
    const Case cases[] = {
        {"Page 1, ADDRESS 3", [](PagerImage& m) { m.rom[37] ^= 0x40; }},
        {"Page 7, PRESET MESSAGE 04", [](PagerImage& m) { m.func04[3] ^= 1; }},
        {"Page 8, PRESET MESSAGE 10", [](PagerImage& m) { m.func010[0] ^= 1; }},
        {"Page 5, POWER ON MESSAGE", [](PagerImage& m) { m.stp01[15] ^= 1; }},
        {"Page 5, REPEAT PAGE INHIBIT", [](PagerImage& m) { m.rom[5] ^= 1; }},
        {"Page 14, \"SOH\" CODE (system data entry 11)", [](PagerImage& m) { m.rom[11] ^= 1; }},
        {"Page 14, \"STX\" CODE (system data entry 15)", [](PagerImage& m) { m.rom[15] ^= 1; }},
        {"System data entry 52", [](PagerImage& m) { m.rom[52] ^= 1; }},  // no page shows it
    };
    // The baseline: without it a comparison that reports something for equal images could pass
    // some of the cases.
    EXPECT_TRUE(compare_pager_memory(sent, sent).empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh copy for each case keeps the changes from adding up, which would break the count
        // of one.
        PagerImage read = sent;
        c.change(read);
        const std::vector<Mismatch> found = compare_pager_memory(sent, read);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].field, c.field);
        EXPECT_NE(found[0].sent, found[0].read);
        EXPECT_EQ(pager_image.rom, sent.rom) << "the image in use stays";
    }
}

// A difference is never shown as two equal values: two images may hold
// "no address" in other bytes.
TEST(PagerVerify, NoDifferenceShowsTwoEqualValues) {
    reset_pager_image();
    adrs1(0);  // no address 1: what frame its entry 0 holds does not show
    PagerImage sent = pager_image, read = pager_image;
    // The images differ only in the low four bits of entry 0, 0 against 5. With address 1 unset no
    // page value changes, so the difference has to be named by its raw entry.
    sent.rom[0] = (sent.rom[0] & 0xF0) | 0x00;
    read.rom[0] = (read.rom[0] & 0xF0) | 0x05;
    const std::vector<Mismatch> found = compare_pager_memory(sent, read);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].field, "System data entry 0");
    EXPECT_NE(found[0].sent, found[0].read);
}

TEST(PagerVerify, SubaddressesAreShownAsLetters) {
    reset_pager_image();
    const PagerImage sent = pager_image;
    PagerImage read = sent;
    read.rom[38] ^= 0x08;  // address 3's subaddress bits
    // The loop skips other fields, so without this flag the test would pass even if the subaddress
    // were not reported at all.
    bool named = false;
    for (const Mismatch& m : compare_pager_memory(sent, read)) {
        if (m.field != "Page 1, ADDRESS 3 SUBADDRESS") continue;
        named = true;
        EXPECT_TRUE(m.sent.size() == 1 && m.sent[0] >= 'A' && m.sent[0] <= 'D') << m.sent;
        EXPECT_TRUE(m.read.size() == 1 && m.read[0] >= 'A' && m.read[0] <= 'D') << m.read;
    }
    EXPECT_TRUE(named);
}

TEST_F(PagerSteps, VerificationInTheBatch) {
    struct Case {
        const char* name;
        std::function<void()> stored_wrong;  // what the read-back brings
        // A pager that passes gives back ENTER, the key that dismissed the notice; one that fails
        // verification leaves the count of programmed pagers at 0.
        int result;
        const char* verdict;
    };
    const Case cases[] = {
        {"agrees", nullptr, ENTER, "  Passed"},
        {"preset message 4 differs", [] { func04[2] ^= 1; }, 0, "  FAILED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_link::reset();
        // Verification is on, and the empty folder means no backup step.
        set_programming_settings({true, ""});
        // A batch reads record 5 only when it verifies, so the flipped byte appears in the
        // read-back and not in what was sent.
        if (c.stored_wrong) line().effects["teird5"] = c.stored_wrong;
        batch_setup("1", "", "");
        keys.key(' ');
        // The list of differences waits for a key of its own, so this case needs one more than the
        // other.
        if (c.stored_wrong) keys.key(' ');  // the box
        keys.key(' ');
        EXPECT_EQ(pager_rdwrt(1), c.result);
        EXPECT_EQ(count("entry"), 2) << "entered again to verify";
        EXPECT_EQ(count("teird12"), 1);
        EXPECT_EQ(window_text(27, 13, 31), std::string(" Verifying Pager Memory") + c.verdict);
        EXPECT_EQ(window_text(17, 14, 16), c.stored_wrong ? "Pagers FAILED: 1" : "Please Press Any");
        EXPECT_EQ(was_shown("Page 7, PRESET MESSAGE 04"), c.stored_wrong != nullptr);
        EXPECT_EQ(keys.pending(), 0u);
    }
}

TEST_F(PagerSteps, BackupBeforeTheWrite) {
    test_support::ScratchDir dir("pager_backup");
    ASSERT_TRUE(dir.ok());
    adrs1(1234567);
    const PagerImage before = pager_image;

    // The path and the reason are filled in by the call; the reason is printed if the backup
    // fails.
    std::string path, why;
    EXPECT_EQ(backup_pager(dir.path(), path, why, observer), 1) << why;
    // One first record and one last record: the pager was read once, from start to end.
    EXPECT_EQ(count("sysfrd1") + count("teird12"), 2) << "the pager is read";
    // Reading replaces the image, and the batch still has to write the old one, so the backup must
    // restore it.
    EXPECT_EQ(pager_image.rom, before.rom) << "the image is put back";
    EXPECT_TRUE(std::filesystem::exists(path));
    const std::string name = std::filesystem::path(path).filename().string();
    // The sample has 8 date digits, 6 time digits and 7 address digits with two dashes, 23
    // characters, followed by the extension.
    EXPECT_EQ(name.size(), std::string("20261222-101502-1234567").size() +
                               std::string(this_family().file_extension).size());
    EXPECT_NE(name.find("-1234567."), std::string::npos) << name;
    std::string second;
    EXPECT_EQ(backup_pager(dir.path(), second, why, observer), 1);
    EXPECT_NE(second, path) << "names never collide";

    // A backup that cannot be written stops the pager before any write.
    fake_link::reset();
    // Verification is off and the folder does not exist, so the backup is the step that fails.
    set_programming_settings({false, dir.path() + "/missing"});
    batch_setup("1", "", "");
    keys.key(' ').key(' ').key(' ');
    EXPECT_EQ(pager_rdwrt(1), 0);
    EXPECT_TRUE(was_shown("Backup not written: folder missing"));
    EXPECT_EQ(window_text(50, 13, 8), "  FAILED");
    EXPECT_EQ(count("sysfwt") + count("frwrwt") + count("datwt"), 0);
}

}  // namespace
