/*
 * Runs an AddressDealer through small batches and checks which addresses each pager is given,
 * where dealing stops and what the dealer says about it. A batch goes in as a pgm_info, deal_all()
 * drains next() until it comes back empty, and the dealer is then asked for its reason, the
 * unusable address or the place after the batch. The expected addresses of a full batch come from
 * increment_addrs(), applied step by step to a copy of the settings. Order matters: after_batch()
 * has an answer once the whole batch is dealt, so the tests drain the dealer first.
 */
#include "workflow/address_dealer.h"

#include "image/addresses.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The ids go into the slots in order and nothing here checks their count, so callers pass six,
// with 0 in the slots they leave out.
pgm_info batch(int count, std::int16_t step, std::uint16_t marks, std::initializer_list<std::int32_t> ids) {
    pgm_info p;
    p.num_pgrs = static_cast<std::int16_t>(count);
    p.inc_value = step;
    p.repeat_bits = marks;
    int i = 0;
    for (auto id : ids) p.ids[i++] = id;
    return p;
}

std::vector<DealtPager> deal_all(AddressDealer& dealer) {
    std::vector<DealtPager> dealt;
    while (std::optional<DealtPager> p = dealer.next()) dealt.push_back(*p);
    return dealt;
}

// Each pager gets what the one-cradle batch would give it: the start
// addresses advanced once per pager before it, whatever became of those.
TEST(AddressDealer, GivesEachPagerTheAddressesOfItsPlaceInTheBatch) {
    struct Case {
        pgm_info settings;
        const char* what;
    };
    for (const Case& c :
         {Case{batch(5, 1, 0x00, {100, 200, 0, 0, 0, 0}), "step 1"},
          Case{batch(4, 8, 0x01, {4000, 9000, 0, 0, 0, 0}), "step 8, address 1 marked"},
          Case{batch(3, 1, normalize_marks(0x02), {100, 200, 300, 0, 0, 0}), "step 1, 2 kept"},
          Case{batch(3, 0, 0x00, {100, 200, 0, 0, 0, 0}), "step 0"},
          Case{batch(1, 8, 0x01, {100, 0, 0, 0, 0, 0}), "one pager"}}) {
        AddressDealer dealer(c.settings);
        const std::vector<DealtPager> dealt = deal_all(dealer);
        ASSERT_EQ(dealt.size(), static_cast<std::size_t>(c.settings.num_pgrs)) << c.what;
        // The copy is advanced in place and carries over from one pager to the next, so the loop
        // has to visit the pagers in order. Pager 1 gets the addresses as entered; with step 1
        // from 100 and 200, pager 2 gets 101 and 201.
        pgm_info expected = c.settings;
        for (std::size_t n = 0; n < dealt.size(); ++n) {
            if (n > 0) increment_addrs(static_cast<int>(n), &expected);
            EXPECT_EQ(dealt[n].pager, static_cast<int>(n + 1)) << c.what;
            for (int slot = 0; slot < 6; ++slot)
                EXPECT_EQ(dealt[n].ids[slot], expected.ids[slot]) << c.what << ", pager " << n + 1;
        }
        // A normal end also leaves a reason in ended(), so stopped_at_unusable() is what tells a
        // finished batch from one cut short.
        EXPECT_FALSE(dealer.ended().empty()) << c.what;
        EXPECT_FALSE(dealer.stopped_at_unusable()) << c.what;
        EXPECT_FALSE(dealer.next()) << c.what << ": nothing after the last pager";
    }
}

TEST(AddressDealer, EndsBeforeThePagerThatWouldGetAnUnusableAddress) {
    struct Case {
        pgm_info settings;
        std::size_t dealt;
    };
    // In the first row pagers 1 and 2 get 2097136 and 2097144, and pager 3 would get 2097152, one
    // past the highest cap code, so two are dealt. In the second row the third pager would land on
    // the first test code. The third row shows that one bad address, here in slot 2, is enough to
    // stop the pager.
    for (const Case& c :
         {Case{batch(10, 8, 0x01, {2097136, 0, 0, 0, 0, 0}), 2},  // 2097152 is out of range
          Case{batch(10, 1, 0x00, {static_cast<std::int32_t>(first_test_code) - 2, 0, 0, 0, 0, 0}), 2},
          Case{batch(10, 1, 0x01, {50, static_cast<std::int32_t>(first_test_code) - 1, 0, 0, 0, 0}), 1},
          // The first pager's own addresses.
          Case{batch(3, 1, 0x00, {2018536, 0, 0, 0, 0, 0}), 0},
          Case{batch(3, 1, 0x00, {2018543, 0, 0, 0, 0, 0}), 0},
          Case{batch(1, 0, 0x00, {7, 0, 0, 0, 0, 0}), 0},
          Case{batch(2, 8, 0x01, {2097152, 0, 0, 0, 0, 0}), 0},
          Case{batch(2, 1, 0x00, {100, 0, 0, 0, 2018540, 0}), 0}}) {
        AddressDealer dealer(c.settings);
        const std::vector<DealtPager> dealt = deal_all(dealer);
        EXPECT_EQ(dealt.size(), c.dealt) << c.settings.ids[0];
        EXPECT_TRUE(dealer.stopped_at_unusable());
        // The reason names the pager that goes without, not the last one served: after two dealt
        // pagers it must contain "pager 3".
        EXPECT_NE(dealer.ended().find("pager " + std::to_string(c.dealt + 1)), std::string::npos)
            << dealer.ended();
        EXPECT_FALSE(dealer.next());
        ASSERT_TRUE(dealer.unusable());
        EXPECT_EQ(dealer.unusable()->pager, static_cast<int>(c.dealt + 1));
        const std::int32_t id = dealer.unusable()->id;
        // The reported id has to be the offending one, either out of range or a test code; the
        // slot is printed when this fails but is not itself checked.
        EXPECT_TRUE(!in_cap_code_range(id) || is_test_code(id)) << "slot " << dealer.unusable()->slot;
    }
}

// The place after the batch: the editor's image keeps it for its next batch,
// unless no pager may have it.
TEST(AddressDealer, AfterTheBatchComesTheAdvanceOnceMore) {
    struct Case {
        pgm_info settings;
        std::int32_t after;  // address 1 after the batch; 0: none, the address is unusable
    };
    // Three pagers at step 1 take 100, 101 and 102, which leaves 103. Step 0 leaves 100 where it
    // is, and so does a batch of one pager even with step 1.
    for (const Case& c : {Case{batch(3, 1, 0x00, {100, 0, 0, 0, 0, 0}), 103},
                          Case{batch(3, 0, 0x00, {100, 0, 0, 0, 0, 0}), 100},
                          Case{batch(1, 1, 0x00, {100, 0, 0, 0, 0, 0}), 100},
                          Case{batch(2, 8, 0x01, {2097136, 0, 0, 0, 0, 0}), 0}}) {
        AddressDealer dealer(c.settings);
        EXPECT_FALSE(dealer.after_batch()) << "not before every pager is dealt";
        deal_all(dealer);
        const std::optional<DealtPager> after = dealer.after_batch();
        // Both pagers of this batch got usable addresses, 2097136 and 2097144. It is the place
        // after them, pager 3 with 2097152, that is refused and reported through unusable().
        if (c.after == 0) {
            EXPECT_FALSE(after);
            ASSERT_TRUE(dealer.unusable());
            EXPECT_EQ(dealer.unusable()->pager, c.settings.num_pgrs + 1);
            EXPECT_EQ(dealer.unusable()->id, 2097152);
        } else {
            ASSERT_TRUE(after) << c.after;
            EXPECT_EQ(after->ids[0], c.after);
            EXPECT_EQ(after->pager, c.settings.num_pgrs + 1);
        }
    }
}

// Closing after one of five pagers holds back the other four. The caller's words come back
// unchanged from ended(), and dealt() counts the pager already handed out.
TEST(AddressDealer, ClosedGivesNoMorePagers) {
    AddressDealer dealer(batch(5, 1, 0, {100, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(dealer.next());
    dealer.close("stopped by the operator");
    EXPECT_FALSE(dealer.next());
    EXPECT_EQ(dealer.ended(), "stopped by the operator");
    EXPECT_EQ(dealer.dealt(), 1);
}

}  // namespace
