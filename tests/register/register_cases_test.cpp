// What every register backend must do alike: record, guard, release, query.
#include "backends.h"

#include "../support/config_text.h"
#include "../support/scratch_dir.h"
#include "register/sqlite_register.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using namespace register_test;
using reg::Record;

// Each TEST_P below runs once per backend against the register that SetUp opens, so the
// expectations must hold for a file and for a server alike.
class RegisterCases : public ::testing::TestWithParam<Backend> {
protected:
    // A backend whose open returns null has no server in this run. Skipping here keeps the test
    // body from running, so the bodies use reg without a null check.
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        reg = GetParam().open(dir.path());
        if (!reg) GTEST_SKIP() << "no " << GetParam().name << " server in this run";
    }

    // A batch of `count` pagers, address 1 advancing by `step` from `start`,
    // address 2 a group address; returns the rows.
    std::vector<std::int64_t> batch(const std::string& id, std::uint32_t start, int step, int count,
                                    bool allow_reuse = false) {
        // Stops at the first pager that gets no row, so fewer than count rows means a claim was
        // refused. Callers that index the result check its size first or start from an empty
        // register.
        std::vector<std::int64_t> rows;
        for (int n = 0; n < count; ++n) {
            // With start 4000 and step 8 the fifth pager (n = 4) gets 4000 + 32 = 4032. The pager
            // number within the batch counts from 1, hence n + 1.
            Record r =
                programmed(start + static_cast<std::uint32_t>(n * step), true, 900000, false, id, n + 1);
            // claim writes the new row's id into r.row and leaves it 0 when it refuses. The
            // conflicts it returns are dropped here, as the row alone decides whether to go on.
            reg->claim(r, allow_reuse);
            if (r.row == 0) break;
            rows.push_back(r.row);
        }
        return rows;
    }

    // Declared before reg and so destroyed after it: the register is closed while its directory
    // object still exists.
    test_support::ScratchDir dir{"register"};
    std::unique_ptr<reg::PagerRegister> reg;
};

TEST_P(RegisterCases, BatchOfFiveWithStepEightRecordsFiveRowsWithTheAdvancedAddresses) {
    const auto rows = batch("B1", 4000, 8, 5);
    ASSERT_EQ(rows.size(), 5u);
    // An empty query selects the whole register, in the order in which the pagers were claimed, so
    // listed[n] can be compared with rows[n].
    const auto listed = reg->list({});
    ASSERT_EQ(listed.size(), 5u);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        const Record& r = listed[n];
        EXPECT_EQ(r.row, rows[n]);
        EXPECT_EQ(r.addresses[0].cap_code, 4000u + 8u * n);
        EXPECT_TRUE(r.addresses[0].advanced);
        EXPECT_EQ(r.addresses[1].cap_code, 900000u);
        EXPECT_FALSE(r.addresses[1].advanced);
        EXPECT_EQ(r.batch_id, "B1");
        EXPECT_EQ(r.batch_pager, n + 1);
        EXPECT_FALSE(r.time.empty());
        EXPECT_FALSE(r.host.empty());
        EXPECT_FALSE(r.login.empty());
    }
    // The range is wide enough to take in the group address 900000 as well. Its absence from the
    // result shows that an address that does not advance within a batch is recorded but not held.
    EXPECT_EQ(reg->held_between(0, 3000000), (std::vector<std::uint32_t>{4000, 4008, 4016, 4024, 4032}));
}

TEST_P(RegisterCases, SecondBatchFromTheSameStartIsFlaggedOnItsFirstPager) {
    const auto first = batch("B1", 4000, 8, 5);
    // Only the first pager of the second batch is tried. Its address 1 is 4000, which the first
    // pager of B1 holds; the shared 900000 must not add a second finding.
    Record again = programmed(4000, true, 900000, false, "B2", 1);
    const auto found = reg->claim(again, false);
    EXPECT_EQ(again.row, 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].cap_code, 4000u);
    // The finding names the row that holds the code, with its batch, time and host, so a user can
    // be told which pager is in the way.
    EXPECT_EQ(found[0].row, first[0]);
    EXPECT_EQ(found[0].batch_id, "B1");
    EXPECT_FALSE(found[0].time.empty());
    EXPECT_FALSE(found[0].host.empty());
    EXPECT_EQ(reg->list({}).size(), 5u);  // nothing recorded

    // Allowed: recorded, and the new pager holds the code.
    const auto reused = reg->claim(again, true);
    // Allowing reuse does not silence the finding: the earlier holder is still returned, but this
    // time the record also gets a row.
    EXPECT_EQ(reused.size(), 1u);
    ASSERT_NE(again.row, 0);
    // The hold on 4000 has moved from first[0] to the new row, so a later conflict on that code
    // would name the newer pager.
    EXPECT_EQ(reg->holders({4000})[0].row, again.row);
}

TEST_P(RegisterCases, OnlyIndividualAddressesAreGuarded) {
    // earlier is claimed in an empty register and must succeed; flagged says whether later,
    // claimed after it, is then refused.
    struct Case {
        const char* name;
        Record earlier, later;
        bool flagged;
    };
    // An empty batch id and pager number 0 stand for a pager programmed on its own. Neither
    // address advances, yet address 1 is guarded for such a pager.
    const auto single = [](std::uint32_t first, std::uint32_t second) {
        return programmed(first, false, second, false, "", 0);
    };
    // Within a batch the advanced flag decides what is guarded, for either address. This is why
    // 5000 may repeat in two step 0 batches but not in two pagers on their own, and why 7000
    // conflicts once it is marked as advanced.
    const Case cases[] = {
        {"group address shared by two batches", programmed(5000, true, 777, false, "G1", 1),
         programmed(6000, true, 777, false, "G2", 1), false},
        {"step 0 batch keeps every address", programmed(5000, false, 777, false, "G1", 1),
         programmed(5000, false, 777, false, "G2", 1), false},
        {"a pager on its own guards address 1", single(5000, 777), single(5000, 888), true},
        {"address 2 of a pager on its own is not guarded", single(5000, 777), single(6000, 777), false},
        {"the second advanced address is guarded", programmed(5000, true, 7000, true, "G1", 1),
         programmed(6000, true, 7000, true, "G2", 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use the same codes again, 5000 above all, so each one needs a register with
        // nothing held from the case before.
        test_support::ScratchDir own("case");
        reg = GetParam().open(own.path());
        // claim writes the row into the record it is given, so it works on copies and the const
        // table stays as written.
        Record earlier = c.earlier, later = c.later;
        ASSERT_TRUE(reg->claim(earlier, false).empty());
        EXPECT_EQ(!reg->claim(later, false).empty(), c.flagged);
        EXPECT_EQ(later.row == 0, c.flagged);
        // reg belongs to the fixture and would outlive this case's directory, so the register is
        // closed before own goes out of scope.
        reg.reset();
    }
}

TEST_P(RegisterCases, AFailedPagerHoldsNothingAndCanBeProgrammedAgain) {
    struct Case {
        const char* name;
        std::vector<reg::StepResult> steps;
        // Whether the second pager's code, 4008, is still held after finish has been given these
        // steps.
        bool still_held;
    };
    // A step result of 1 is a pass and a negative one a failure. One failure is enough to drop the
    // hold, even after a step that passed.
    const Case cases[] = {
        {"every step passed", {{"System Data", 1}, {"Verify", 1}}, true},
        {"a step failed", {{"System Data", 1}, {"Messages", -3}}, false},
        {"stopped before its first step", {{"Password", -1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ScratchDir own("case");
        reg = GetParam().open(own.path());
        const auto rows = batch("F1", 4000, 8, 2);
        ASSERT_EQ(rows.size(), 2u);
        // Only the second pager is finished. The first one, 4000, stays without results and is
        // expected to keep its hold in each case: a claim counts from the moment it is made, not
        // from its finish.
        reg->finish(rows[1], {c.steps, "", ""});

        // A failed pager loses its hold but not its row, and the addresses it was meant to get can
        // still be read there.
        const auto kept = reg->find(rows[1]);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->addresses[0].cap_code, 4008u);
        const std::vector<std::uint32_t> held =
            c.still_held ? std::vector<std::uint32_t>{4000, 4008} : std::vector<std::uint32_t>{4000};
        EXPECT_EQ(reg->held_between(0, 3000000), held);
        // A pager on its own guards address 1, so this claim on 4008 is refused exactly when the
        // batch's pager still holds that code.
        Record again = programmed(4008, false, 0, false, "", 0);
        EXPECT_EQ(reg->claim(again, false).empty(), !c.still_held);
        EXPECT_EQ(again.row != 0, !c.still_held);
        reg.reset();
    }
}

TEST_P(RegisterCases, ReadsVerificationsAndBackupsHoldNothing) {
    // These actions go in through record, which gives a row but takes no codes, unlike claim.
    for (const reg::Action action : {reg::Action::read, reg::Action::verify, reg::Action::backup}) {
        Record r = programmed(5000, false, 0, false, "", 0);
        r.action = action;
        reg->record(r);
        EXPECT_NE(r.row, 0);
    }
    EXPECT_TRUE(reg->held_between(0, 3000000).empty());
    // The three rows above all carry 5000 as address 1, and still the code can be claimed without
    // a finding.
    Record pager = programmed(5000, false, 0, false, "", 0);
    EXPECT_TRUE(reg->claim(pager, false).empty());
}

TEST_P(RegisterCases, NextFreeGivesTheAddressAfterTheLastOfABatch) {
    batch("B1", 4000, 8, 5);  // 4000 ... 4032
    // The arguments are count, step and the first code to try. Each start from 4000 to 4032 in
    // steps of 8 meets a held code, so 4040 is the first whose five codes, 4040 to 4072, are free.
    EXPECT_EQ(reg->next_free(5, 8, 4000), 4040u);
    EXPECT_EQ(reg->next_free(5, 8, 4001), 4001u);  // another frame
    // Starts 3998, 3999 and 4000 would each include 4000. From 4001 the three codes 4001 to 4003
    // fit between the held 4000 and 4008.
    EXPECT_EQ(reg->next_free(3, 1, 3998), 4001u);
    // Two codes, 3998 and 3999, end just short of the held 4000, so the wanted start is given back
    // unchanged.
    EXPECT_EQ(reg->next_free(2, 1, 3998), 3998u);
    // Codes below 8 are not handed out, so a search from 0 moves up one step to 8.
    EXPECT_EQ(reg->next_free(5, 8, 0), 8u);
}

TEST_P(RegisterCases, NextFreeReservesItsRangeUntilTheBatchEndsOrItExpires) {
    batch("B1", 4000, 8, 5);                     // 4000 ... 4032
    auto other = GetParam().reopen(dir.path());  // a second workstation
    // A second handle on the same store: what one reserves must be seen by the other at once,
    // without reopening.
    ASSERT_TRUE(other);
    constexpr int hour = reg::reservation_seconds;
    struct Case {
        const char* name;
        std::function<std::uint32_t()> ask;
        std::uint32_t start;
    };
    // The cases run in order and build on each other's reservations. First 4040 to 4072 is taken
    // through reg, then 4080 to 4112 through other. A step 1 pair from 4040 meets reg's own
    // reserved 4040 but fits at 4041 and 4042, since only the codes on the step of 8 are reserved.
    const Case cases[] = {
        {"the first asks", [&] { return reg->reserve_next_free(5, 8, 4000, hour); }, 4040},
        {"the second is given the range after it", [&] { return other->reserve_next_free(5, 8, 4000, hour); },
         4080},
        {"a step 1 batch meets only the reserved codes", [&] { return reg->next_free(2, 1, 4040); }, 4041},
        {"a batch that ended frees its range",
         [&] {
             // A reservation is ended by one of its codes and through either handle: reg took this
             // range and other gives it back.
             other->end_reservations(4040);
             return reg->next_free(5, 8, 4000);
         },
         4040},
        {"a code off the range's step ends nothing",
         [&] {
             // 4081 lies inside the span 4080 to 4112 but is not one of its codes, so the range
             // stays reserved and the search from 4080 goes on to 4120.
             reg->end_reservations(4081);
             return reg->next_free(5, 8, 4080);
         },
         4120},
        {"a reservation that expired is free again",
         [&] {
             // A lifetime of 0 seconds has run out by the next call, so other is given the same
             // 4040. The last case then asks for five codes from 2097150, which would run past
             // 2097151, the largest 21-bit number, and gets 0.
             reg->reserve_next_free(5, 8, 4000, 0);
             return other->reserve_next_free(5, 8, 4000, hour);
         },
         4040},
        {"no room reserves nothing", [&] { return reg->reserve_next_free(5, 1, 2097150, hour); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ask(), c.start);
    }
    // Left are the two ranges reserved through other; the expired one and the refused one do not
    // show up. The order is by first code and not by age, as 4080 was reserved before this 4040.
    const auto held = reg->reservations();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].first, 4040u);
    EXPECT_EQ(held[1].first, 4080u);
    EXPECT_EQ(held[1].count, 5);
    EXPECT_EQ(held[1].step, 8);
}

TEST_P(RegisterCases, ReleaseFreesThePagersCodesAndKeepsItsHistory) {
    // Both addresses advance, so each of the two pagers holds two codes.
    Record pager = programmed(5000, true, 6000, true, "B1", 1);
    ASSERT_TRUE(reg->claim(pager, false).empty());
    Record other = programmed(5008, true, 6008, true, "B1", 2);
    ASSERT_TRUE(reg->claim(other, false).empty());

    // Releasing by address 2 frees the whole pager: its address 1 code, 5000, comes free along
    // with 6000. The neighbour from the same batch keeps 5008 and 6008.
    EXPECT_EQ(reg->release(6000), (std::vector<std::uint32_t>{5000, 6000}));
    EXPECT_TRUE(reg->release(6000).empty());  // no longer held
    EXPECT_EQ(reg->held_between(0, 3000000), (std::vector<std::uint32_t>{5008, 6008}));
    // Release marks the row with when and by whom instead of removing it, and the addresses stay
    // readable.
    const auto kept = reg->find(pager.row);
    ASSERT_TRUE(kept.has_value());
    EXPECT_FALSE(kept->released_time.empty());
    EXPECT_FALSE(kept->released_by.empty());
    EXPECT_EQ(kept->addresses[0].cap_code, 5000u);

    Record reuse = programmed(5000, true, 6000, true, "B2", 1);
    EXPECT_TRUE(reg->claim(reuse, false).empty());
    EXPECT_NE(reuse.row, 0);
}

TEST_P(RegisterCases, ARowKeepsEverythingRecorded) {
    Record r = programmed(1234567, true, 0, false, "B7", 3);
    // Slots 2 and 5 are set with others left alone between them, so a backend that closed up gaps
    // or mixed up slots would fail the loop below.
    r.addresses[2] = {1234575, 2, true};
    r.addresses[5] = {2097151, 0, false};
    // Mixed line ends and a zero byte in the middle: the config must be stored by length, as
    // reading it as a C string would lose the tail.
    r.config = std::string("4.70 \r\n\r1234567 ...\r\n-1") + '\0' + "tail";
    r.port = "/dev/pts/7";
    r.steps = {{"Password", 1}, {"System Data", -2}};
    r.time = "2026-03-04T05:06:07Z";
    ASSERT_TRUE(reg->claim(r, false).empty());
    // finish is given other steps than the record had when it was claimed, to show which of the
    // two lists the row ends up with.
    reg->finish(r.row, {{{"System Data", 1}, {"System Time", -1}}, "passed", "backup-0001.cfw"});

    const auto back = reg->find(r.row);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->uid, r.uid);
    // A time set by the caller is kept as given and not replaced by the time of the claim.
    EXPECT_EQ(back->time, r.time);
    EXPECT_EQ(back->program, "wideedit");
    EXPECT_EQ(back->model, 97);
    EXPECT_EQ(back->port, "/dev/pts/7");
    EXPECT_EQ(back->action, reg::Action::program);
    EXPECT_EQ(back->config, r.config);
    for (int slot = 0; slot < reg::address_count; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(back->addresses[slot].cap_code, r.addresses[slot].cap_code);
        EXPECT_EQ(back->addresses[slot].function, r.addresses[slot].function);
        EXPECT_EQ(back->addresses[slot].advanced, r.addresses[slot].advanced);
    }
    // The steps from finish replace those from the claim: two remain, not four, and Password is
    // gone.
    ASSERT_EQ(back->steps.size(), 2u);
    EXPECT_EQ(back->steps[1].step, "System Time");
    EXPECT_EQ(back->steps[1].result, -1);
    EXPECT_EQ(back->verification, "passed");
    EXPECT_EQ(back->backup_file, "backup-0001.cfw");
    EXPECT_TRUE(back->finished);
    // An unknown row id gives an empty optional and not an exception.
    EXPECT_FALSE(reg->find(r.row + 100).has_value());
}

TEST_P(RegisterCases, ListSelectsByCapCodeTimeAndBatch) {
    // Each row has its own advanced code and shares the group address 800, which lets one query by
    // code match a single row and another match all three.
    const auto at = [](std::uint32_t cap, const char* time, const char* batch_id) {
        Record r = programmed(cap, true, 800, false, batch_id, 1);
        r.time = time;
        return r;
    };
    Record rows[] = {at(100, "2026-01-10T08:00:00Z", "A"), at(108, "2026-02-10T08:00:00Z", "A"),
                     at(116, "2026-03-10T08:00:00Z", "B")};
    rows[2].order_reference = "ACME-9";
    rows[2].order_key = "order.csv#0123456789abcdef";
    for (Record& r : rows) ASSERT_TRUE(reg->claim(r, false).empty());
    struct Case {
        const char* name;
        // In order: code, earliest time, batch and work order reference. A field left empty, or
        // nullopt for the code, does not narrow the result.
        reg::Query query;
        std::vector<std::int64_t> expected;
    };
    // A bare date includes that day, so 2026-02-10 finds the row of 08:00 that morning. Fields
    // combine with AND: 800 matches three rows, the date drops the January one and batch A drops
    // the March one, leaving rows[1].
    const Case cases[] = {
        {"everything", {}, {rows[0].row, rows[1].row, rows[2].row}},
        {"an individual code", {108u, "", "", ""}, {rows[1].row}},
        {"a group code", {800u, "", "", ""}, {rows[0].row, rows[1].row, rows[2].row}},
        {"a code nobody has", {5u, "", "", ""}, {}},
        {"since a date", {std::nullopt, "2026-02-10", "", ""}, {rows[1].row, rows[2].row}},
        {"a batch", {std::nullopt, "", "A", ""}, {rows[0].row, rows[1].row}},
        {"a work order's reference", {std::nullopt, "", "", "ACME-9"}, {rows[2].row}},
        {"all at once", {800u, "2026-02-01", "A", ""}, {rows[1].row}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> got;
        for (const Record& r : reg->list(c.query)) got.push_back(r.row);
        EXPECT_EQ(got, c.expected);
    }
    EXPECT_EQ(reg->find(rows[2].row)->order_key, "order.csv#0123456789abcdef");
    EXPECT_EQ(reg->find(rows[1].row)->order_reference, "");
}

TEST_P(RegisterCases, ARowRecordedAgainUnderItsUidIsKeptOnce) {
    Record pager = programmed(7000, true, 0, false, "R", 1);
    ASSERT_TRUE(reg->claim(pager, false).empty());
    Record retry = pager;  // as a program retries after losing the answer to its commit
    // With the row cleared, only the uid ties the retry to the first claim. The register must
    // neither report 7000 as taken by the pager itself nor add a row, but hand back the existing
    // id.
    retry.row = 0;
    EXPECT_TRUE(reg->claim(retry, false).empty());
    EXPECT_EQ(retry.row, pager.row);
    Record read = programmed(7000, false, 0, false, "", 0);
    read.action = reg::Action::read;
    reg->record(read);
    const std::int64_t row = read.row;
    // The same holds for record. Four writes in this test leave two rows.
    reg->record(read);
    EXPECT_EQ(read.row, row);
    EXPECT_EQ(reg->list({}).size(), 2u);
}

TEST_P(RegisterCases, ImportingAWorkstationsFileKeepsEveryRowOnce) {
    test_support::ScratchDir station("register_station");
    // The source is a SQLite file whichever backend is being tested, so for a server this is an
    // import from one kind of register into another.
    auto file = reg::open_sqlite_register(station.path() + "/pagers.db");
    for (int n = 0; n < 3; ++n) {
        Record r = programmed(30000 + 8u * n, true, 900, false, "S", n + 1);
        r.steps = {{"System Data", 1}};
        ASSERT_TRUE(file->claim(r, false).empty());
    }
    // 30016 is the third pager's code. Its row travels with the import, but its code must not
    // become held again.
    file->release(30016);
    Record read = programmed(55555, false, 0, false, "", 0);
    read.action = reg::Action::read;
    file->record(read);
    Record here =
        programmed(30008, true, 0, false, "H", 1);  // this register gave 30008 to a pager of its own
    ASSERT_TRUE(reg->claim(here, false).empty());

    // Four rows come over: three pagers and the read. Of their codes only 30000 becomes held, as
    // 30008 stays with the pager that already has it here and is reported with that pager's row.
    const reg::ImportReport first = reg::import_register(*file, *reg);
    EXPECT_EQ(first.rows_added, 4);
    EXPECT_EQ(first.rows_there, 0);
    EXPECT_EQ(first.codes_held, 1);  // 30000; 30016 was released
    ASSERT_EQ(first.codes_held_by_others.size(), 1u);
    EXPECT_EQ(first.codes_held_by_others[0].row, here.row);
    const auto rows = reg->list({});
    // rows[0] is the pager claimed here before the import, so the source's rows follow from index
    // 1 in their own order and rows[3] is the released 30016.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].uid, file->list({})[0].uid);
    EXPECT_EQ(rows[1].steps.size(), 1u);
    EXPECT_FALSE(rows[3].released_time.empty());
    EXPECT_EQ(reg->held_between(0, 3000000), (std::vector<std::uint32_t>{30000, 30008}));

    // Rows are recognised by uid, so importing the same file again adds nothing and counts the
    // four as already there.
    const reg::ImportReport again = reg::import_register(*file, *reg);
    EXPECT_EQ(again.rows_added, 0);
    EXPECT_EQ(again.rows_there, 4);
    EXPECT_EQ(reg->list({}).size(), 5u);
}

TEST_P(RegisterCases, RecordsSurviveReopening) {
    batch("B1", 4000, 1, 3);
    // The handle is closed before the store is opened again, so what is read below comes from
    // storage and not from a live object.
    reg.reset();
    reg = GetParam().reopen(dir.path());
    EXPECT_EQ(reg->list({}).size(), 3u);
    EXPECT_EQ(reg->held_between(0, 3000000), (std::vector<std::uint32_t>{4000, 4001, 4002}));
}

TEST_P(RegisterCases, NoRowKeepsAWritePasswordOnlyWhetherOneWasSet) {
    Record programming = programmed(5000, true, 0, false, "", 0);
    programming.config = test_support::config_with_password("Qz7#");
    ASSERT_TRUE(reg->claim(programming, false).empty());
    Record read = programmed(6000, false, 0, false, "", 0);
    read.action = reg::Action::read;
    read.config = test_support::config_with_password("Qz7#");
    reg->record(read);
    Record none = programmed(7000, true, 0, false, "", 0);
    none.config = test_support::config_with_password("");
    ASSERT_TRUE(reg->claim(none, false).empty());

    // Both ways in, claim and record, must blank the password before storing. The row then equals
    // a config made with an empty password, and password_set is the one trace that there was one;
    // it stays false for the third record.
    for (const Record* r : {&programming, &read, &none}) {
        const auto back = reg->find(r->row);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->config, test_support::config_with_password(""));
        EXPECT_EQ(back->password_set, r != &none);
    }
}

// Every byte of a register file and its journals, to see that nothing changed.
std::string bytes_of(const std::string& path) {
    std::string all;
    // SQLite may keep recent changes in its -wal and -shm files, so the main file alone would not
    // show each write. The suffix is put before each part to mark where one file ends and the next
    // begins; a file that does not exist adds just its label.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::ifstream in(path + suffix, std::ios::binary);
        all += std::string(suffix) + ":" +
               std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
}

// Works on the file directly, past the register's own checks, so that a test can plant rows and
// holds that claim would not produce.
void raw_sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST_P(RegisterCases, AnImportReadsItsSourceWithoutChangingItAndTrustsNothingInIt) {
    test_support::ScratchDir station("register_source");
    const std::string source = station.path() + "/pagers.db";
    {
        // The register is closed at the end of this block, before the file is edited through a
        // second connection.
        auto file = reg::open_sqlite_register(source);
        for (int n = 0; n < 4; ++n) {
            Record r = programmed(30000 + 8u * n, true, 900, false, "S", n + 1);
            ASSERT_TRUE(file->claim(r, false).empty());
        }
    }
    // A hostile or older source: a row without a uid, one without a login, a
    // code below 8 and a test code held, and the schema of an older program.
    raw_sql(source, "UPDATE records SET uid = '' WHERE id = 3; UPDATE records SET login = '' WHERE id = 4; "
                    "INSERT INTO held (cap_code, record_id) VALUES (5, 1), (2018540, 2); " +
                        register_test::downgrade_sql(2));
    // Taken after the edits, so a difference later on can come only from the import.
    const std::string before = bytes_of(source);

    // Rows 1 and 2 are added; row 3 without a uid and row 4 without a login are refused. The
    // planted codes 5 and 2018540 are not taken over even though they point at the two accepted
    // rows.
    const reg::ImportReport first = reg::import_register(*reg::open_sqlite_copy(source), *reg);
    EXPECT_EQ(first.rows_added, 2);
    EXPECT_EQ(first.rows_refused, 2);
    EXPECT_EQ(reg->held_between(0, 3000000), (std::vector<std::uint32_t>{30000, 30008}));
    // Compared inside EXPECT_TRUE so that a failure prints the message and not the bytes of the
    // database.
    EXPECT_TRUE(bytes_of(source) == before) << "the source is never changed";

    // The source still lists 30000 as held. Since its row is already there, the second import must
    // leave its codes alone and not undo the release.
    reg->release(30000);
    const reg::ImportReport again = reg::import_register(*reg::open_sqlite_copy(source), *reg);
    EXPECT_EQ(again.rows_added, 0);
    EXPECT_EQ(again.rows_there, 2);
    EXPECT_EQ(again.codes_held, 0);
    EXPECT_EQ(reg->held_between(0, 3000000), (std::vector<std::uint32_t>{30008})) << "a release stays";
    EXPECT_EQ(reg->list({}).size(), 2u);

    const std::string text = station.path() + "/notes.txt";
    std::ofstream(text) << "not a register";
    // Caught by hand because both the fault and the exact message are checked; reaching the line
    // after the call is itself a failure.
    try {
        reg::open_sqlite_copy(text);
        ADD_FAILURE() << "a text file was imported";
    } catch (const reg::RegisterError& e) {
        EXPECT_EQ(e.fault(), reg::RegisterError::Fault::not_register);
        EXPECT_EQ(std::string(e.what()), text + " is not a pager register.");
    }
}

// The backend's name becomes the suffix of each test's name. GoogleTest accepts only letters,
// digits and underscores there, and the names must differ from one another.
std::string backend_name(const ::testing::TestParamInfo<Backend>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Backends, RegisterCases, ::testing::ValuesIn(backends()), backend_name);

}  // namespace
