// The editor's batch with the programming register: what is recorded, the
// box for a cap code another pager holds, and a register that fails.
#include "dialogue_fixture.h"

#include "../support/scratch_dir.h"
#include "dialogue/register_boxes.h"
#include "image/addresses.h"
#include "image/family.h"
#include "image/pager_image.h"
#include "platform/notes.h"
#include "platform/overlay.h"
#include "register/sqlite_register.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

namespace {

using fake_link::line;

// Runs batches with a register file in a scratch folder. Each run builds its own hooks, as a new
// session of the editor would, and the rows are read back through a separate connection.
class RegisterBatch : public DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        ASSERT_TRUE(dir.ok());
        path = dir.path() + "/pagers.db";
    }
    // Needed even though run_batch clears the pointer itself: a failed assertion can leave a test
    // early while the pointer still refers to hooks local to that test.
    void TearDown() override {
        set_programming_hooks(nullptr);
        DialogueTest::TearDown();
    }

    // A batch of `pagers` from address 1 = `start` (marked) and the group
    // address 2 = 900000, with `step`; `answers` are typed after each "Any
    // Key" (box answers), then the closing key.
    void run_batch(std::uint32_t start, int pagers, const char* step,
                   const std::vector<std::string>& answers = {}) {
        adrs1(start);
        adrs2(900000);
        // The marks are asked only for more than one pager: Y lets address 1 advance by the step,
        // N keeps address 2 the same for all.
        batch_setup(std::to_string(pagers), step, pagers > 1 ? "YN" : "");
        for (int n = 0; n < pagers; ++n) {
            keys.key(' ');
            // Pagers beyond the end of the list get no extra keys, so an unexpected box would take
            // a key meant for something else.
            if (n < static_cast<int>(answers.size())) keys.type(answers[n]);
        }
        keys.key(' ');
        // Local to the run, so the global pointer must be cleared before this function returns.
        RegisterHooks hooks(path, decisions);
        set_programming_hooks(&hooks);
        pager_rdwrt(1);
        set_programming_hooks(nullptr);
    }

    // Opens the file anew, so it shows what was stored and not what the hooks hold in memory. The
    // empty filter lists every row.
    std::vector<reg::Record> rows() { return reg::open_sqlite_register(path)->list({}); }

    test_support::ScratchDir dir{"register_batch"};
    std::string path;
    EditorRegisterDecisions decisions;
};

TEST_F(RegisterBatch, BatchOfFiveWithStepEightRecordsFiveRows) {
    run_batch(4000, 5, "8");
    const auto recorded = rows();
    ASSERT_EQ(recorded.size(), 5u);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        const reg::Record& r = recorded[n];
        // Address 1 runs 4000, 4008, 4016, 4024, 4032, while the group address stays at 900000.
        EXPECT_EQ(r.addresses[0].cap_code, 4000u + 8u * n);
        EXPECT_TRUE(r.addresses[0].advanced);
        EXPECT_EQ(r.addresses[1].cap_code, 900000u);
        EXPECT_FALSE(r.addresses[1].advanced);
        EXPECT_EQ(r.batch_pager, n + 1);
        // All rows of one batch share an id, which is checked below not to be empty.
        EXPECT_EQ(r.batch_id, recorded[0].batch_id);
        EXPECT_EQ(r.program, this_family().program_name);
        EXPECT_TRUE(r.finished);
        ASSERT_FALSE(r.steps.empty());
        // Index 0 is the password step, which comes first in the row.
        EXPECT_EQ(r.steps[1].step, "System Data");
        EXPECT_EQ(r.steps[1].result, 1);
        // Seven digits and the terminating zero; address 4000 is looked for as 0004000.
        char own[8];
        std::snprintf(own, sizeof own, "%.7u", 4000u + 8u * n);
        EXPECT_NE(r.config.find(own), std::string::npos) << "the file this pager was programmed from";
    }
    EXPECT_FALSE(recorded[0].batch_id.empty());
}

TEST_F(RegisterBatch, ASecondBatchFromTheSameStartAsksOnItsFirstPager) {
    // Leaves 4000 to 4032 held, so both addresses of the next batch, 4000 and 4008, are already
    // taken.
    run_batch(4000, 5, "8");
    keys.screens.clear();
    // Pager 1 of the new batch: N, then any key goes on; pager 2: Y.
    run_batch(4000, 2, "8", {"N ", "Y"});
    EXPECT_TRUE(was_shown("CAUTION:   Cap Code 0004000 Is Already Held!"));
    EXPECT_TRUE(was_shown("Program anyway? Y/N"));
    EXPECT_TRUE(was_shown("Pager 1 NOT Programmed:"));
    EXPECT_TRUE(was_shown("Cap code 0004000 is held by another pager"));
    const auto recorded = rows();
    // Five rows from the first batch and one for pager 2; the refused pager 1 adds none.
    ASSERT_EQ(recorded.size(), 6u);
    EXPECT_EQ(recorded[5].addresses[0].cap_code, 4008u);
    // The latest pager given 4008 is listed first among its holders.
    EXPECT_EQ(reg::open_sqlite_register(path)->holders({4008})[0].row, recorded[5].row);
    // The link is not reset between the batches, so the total covers both.
    EXPECT_EQ(line().programmed_addresses.size(), 5u + 1u) << "the refused pager was not programmed";
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(RegisterBatch, TheBatchEndsTheRangeNextFreeReservedForIt) {
    {
        const auto reg = reg::open_sqlite_register(path);
        // Five codes in steps of 8 from 4000 take 4000 to 4032, so the second request starts at
        // 4040.
        ASSERT_EQ(reg->reserve_next_free(5, 8, 4000, reg::reservation_seconds), 4000u);
        ASSERT_EQ(reg->reserve_next_free(5, 8, 4000, reg::reservation_seconds), 4040u);
    }
    // Uses exactly the codes of the first range, which is then released.
    run_batch(4000, 5, "8");
    const auto left = reg::open_sqlite_register(path)->reservations();
    ASSERT_EQ(left.size(), 1u) << "another workstation's range stays";
    EXPECT_EQ(left[0].first, 4040u);
}

TEST_F(RegisterBatch, GroupAddressesAndStepZeroAreNeverFlagged) {
    run_batch(4000, 2, "8");
    keys.screens.clear();
    run_batch(5000, 2, "8");  // the same group address 2
    // With step 0 both pagers get 6000, and the batch after it repeats that. A code shared on
    // purpose must not raise the caution.
    run_batch(6000, 2, "0");  // step 0 keeps every address
    run_batch(6000, 2, "0");
    EXPECT_FALSE(was_shown("Program anyway? Y/N"));
    // Four batches of two pagers: the repeated addresses are still recorded, just not questioned.
    EXPECT_EQ(rows().size(), 8u);
}

TEST_F(RegisterBatch, AFailingRegisterAsksWhetherToGoOnWithoutRecording) {
    ::mkdir(path.c_str(), 0755);  // not a file: cannot be opened
    // A single Y is scripted for two pagers, so the answer has to hold for the rest of the batch.
    run_batch(4000, 2, "8", {"Y"});
    EXPECT_TRUE(was_shown("CAUTION:   Programming Register Failed!!!"));
    EXPECT_TRUE(was_shown("Go on without recording? Y/N"));
    EXPECT_TRUE(was_shown("NOT RECORDING: pagers programmed now are not in the register"));
    EXPECT_EQ(line().programmed_addresses.size(), 2u);
    // Both pagers are told, with what they hold, once the program ends.
    char* told = nullptr;
    std::size_t told_size = 0;
    // The stream grows its own buffer. The pointer and size are valid only once it is closed, and
    // the buffer must then be released with free.
    std::FILE* out = ::open_memstream(&told, &told_size);
    notes::write_out(out);
    std::fclose(out);
    const std::string notes_text(told, told_size);
    std::free(told);
    EXPECT_NE(notes_text.find("not recorded in the register"), std::string::npos) << notes_text;
    EXPECT_NE(notes_text.find("pager 1, address 1 0004000, address 2 0900000"), std::string::npos)
        << notes_text;
    EXPECT_NE(notes_text.find("pager 2, address 1 0004008, address 2 0900000"), std::string::npos)
        << notes_text;

    fake_link::reset();
    // The same question was shown in the first half, so the old screens must go before looking for
    // it again.
    keys.screens.clear();
    // N declines and the blank dismisses the box. The hooks are new, so the earlier Y no longer
    // applies.
    run_batch(4000, 1, "", {"N "});
    EXPECT_TRUE(was_shown("Go on without recording? Y/N"));
    EXPECT_TRUE(was_shown("Not programmed, not recorded: The register"));
    EXPECT_EQ(line().programmed_addresses.size(), 0u) << "not programmed without recording";
}

TEST_F(RegisterBatch, TheRowSaysWhatTheVerificationFoundAndWhereTheBackupWent) {
    test_support::ScratchDir backups("register_backups");
    struct Case {
        const char* name;
        // Null when the pager returns what was written; otherwise it changes the image during the
        // read-back.
        void (*stored_wrong)();
        const char* verification_starts;
    };
    const Case cases[] = {
        {"agrees", nullptr, "passed"},
        {"a preset message differs", [] { func04[2] ^= 1; }, "differs: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_link::reset();
        // Verification and backup are both on, so one row has to carry the outcome of each.
        set_programming_settings({true, backups.path()});
        if (c.stored_wrong) line().effects["teird5"] = c.stored_wrong;
        // The pointer difference is the index of the case, which gives addresses 5000 and 5008.
        // Using 5000 twice would bring up the caution about a held code. The extra blank dismisses
        // the box with the differences.
        run_batch(5000 + 8u * static_cast<std::uint32_t>(&c - cases), 1, "", {c.stored_wrong ? " " : ""});
        set_programming_settings({});
        const reg::Record last = rows().back();
        EXPECT_TRUE(last.verification.starts_with(c.verification_starts)) << last.verification;
        EXPECT_TRUE(last.backup_file.starts_with(backups.path())) << last.backup_file;
        EXPECT_TRUE(std::filesystem::exists(last.backup_file));
    }
}

TEST_F(RegisterBatch, AReadIsRecorded) {
    adrs1(1234567);
    keys.key(ENTER).key(' ');
    RegisterHooks hooks(path, decisions);
    set_programming_hooks(&hooks);
    pager_rdwrt(0);
    set_programming_hooks(nullptr);
    const auto recorded = rows();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].action, reg::Action::read);
    // An image without address 1 is recorded with cap code 0.
    EXPECT_EQ(recorded[0].addresses[0].cap_code, radrs1() < no_address ? radrs1() : 0u);
    // Reading a pager gives it no claim to its codes, so no code in this range counts as held.
    EXPECT_TRUE(reg::open_sqlite_register(path)->held_between(0, 3000000).empty());
}

// Calls the hooks directly, without a dialogue, to reach stops that lie between two steps.
TEST_F(RegisterBatch, APagerThatDidNotPassNeverPassesInItsRow) {
    struct Case {
        const char* name;
        // The steps reported before the stop, with their return codes; result below is the outcome
        // of the whole pager.
        std::vector<std::pair<Step, int>> steps;
        int result;
        // When no step itself failed, the row must name the next step that was due: after password
        // and system data, a result of -4 is put down to "Preformed Msgs.".
        const char* failed;  // the failing step in the row, "" when none
    };
    const Case cases[] = {
        {"stopped before any step", {}, -1, "Password"},
        {"stopped after two steps",
         {{Step::write_password, 1}, {Step::write_system, 1}},
         -4,
         "Preformed Msgs."},
        {"stopped before the verification",
         {{Step::write_password, 1},
          {Step::write_system, 1},
          {Step::write_messages, 1},
          {Step::set_time, 1},
          {Step::set_date, 1},
          {Step::write_clock, 1}},
         -1,
         "verify"},
        {"a step that failed says so itself",
         {{Step::write_password, 1}, {Step::write_system, -2}},
         -2,
         "System Data"},
        {"passed", {{Step::write_password, 1}, {Step::write_system, 1}}, 1, ""},
    };
    std::uint32_t code = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new code for each case, 5008 first, so that before_programming finds no other holder
        // and returns an empty refusal.
        adrs1(code += 8);
        RegisterHooks hooks(path, decisions);
        ASSERT_EQ(hooks.before_programming(1, image_addresses()), "");
        for (const auto& [step, rc] : c.steps) hooks.step_done(step, rc);
        hooks.after_programming(1, image_addresses(), c.result);
        const reg::Record row = rows().back();
        std::string failed;
        // Takes the first step whose result is 0 or less, since a successful step reports 1.
        for (const reg::StepResult& s : row.steps)
            if (s.result <= 0 && failed.empty()) failed = s.step;
        EXPECT_EQ(failed, c.failed);
        EXPECT_TRUE(row.finished);
    }
}

// What the menu program finds when it starts: the register file alone,
// copied as a backup would copy it.
std::string copied_register;
// Both paths are set by the test just before the handler runs.
std::string copy_of_register;

// copy_file throws if the target exists, so this handler can run only once for each target path.
int copy_register_alone(const std::string&, const std::vector<std::string>&) {
    std::filesystem::copy_file(copied_register, copy_of_register);
    return -1;
}

TEST_F(RegisterBatch, TheRegisterIsClosedBeforeAnotherProgramTakesOver) {
    adrs1(6000);
    adrs2(900000);
    batch_setup("2", "8", "YN");
    keys.key(' ').key(' ').key(' ');
    // Stays alive past the program change, so the register is closed by that change and not by the
    // destructor.
    RegisterHooks hooks(path, decisions);
    set_programming_hooks(&hooks);
    pager_rdwrt(1);
    set_programming_hooks(nullptr);
    copied_register = path;
    copy_of_register = dir.path() + "/copy.db";
    overlay::set_handler(copy_register_alone);
    // Runs the handler above, which copies the file at the moment another program would take over.
    overlay::exec_program("MENU.EXE", {"MENU.EXE", "1"});
    overlay::set_handler(nullptr);
    // SQLite may keep recent rows in a separate file beside the database. Finding both in a copy
    // of the main file alone shows that the connection was closed first.
    EXPECT_EQ(reg::open_sqlite_register(copy_of_register)->list({}).size(), 2u)
        << "every row in the file itself";
    // The same hooks object must be able to open the register again after the change.
    EXPECT_NE(hooks.open_register(), nullptr) << "opened again when needed";
}

}  // namespace
