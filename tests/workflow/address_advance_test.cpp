/*
 * Checks how a batch moves its six addresses on from pager to pager and which addresses count as
 * unusable. A mark's meaning depends on the step: with step 8 it makes an address advance, with
 * step 1 it makes it repeat, and with step 0 nothing moves. increment_addrs does not check the
 * range, so first_unusable_address has to look at its result.
 */
#include "workflow/address_advance.h"

#include <gtest/gtest.h>

namespace {

// Fills the slots from the first on; ids must not be longer than p.ids, and slots left out count
// as empty.
pgm_info batch(std::int16_t step, std::uint16_t marks, std::initializer_list<std::int32_t> ids) {
    pgm_info p;
    p.num_pgrs = 3;
    p.inc_value = step;
    p.repeat_bits = marks;
    int i = 0;
    for (auto id : ids) p.ids[i++] = id;
    return p;
}

TEST(NormalizeMarks, AddressesThreeToSixFollowAddressTwo) {
    struct Case {
        std::uint16_t in, out;
    };
    // Bit 0 is address 1 and bit 1 is address 2, which is copied to bits 2 to 5: 0x02 gives 0x3E,
    // while 0x3D, with bit 1 clear, gives 0x01.
    for (auto c : {Case{0x00, 0x00}, Case{0x01, 0x01}, Case{0x02, 0x3E}, Case{0x03, 0x3F}, Case{0x3E, 0x3E},
                   Case{0x3D, 0x01}, Case{0x3C, 0x00}, Case{0x3F, 0x3F}})
        EXPECT_EQ(normalize_marks(c.in), c.out) << "marks 0x" << std::hex << c.in;
}

TEST(IncrementAddrs, StepEightAddsToMarkedAddressesOnly) {
    pgm_info p = batch(8, 0x01, {4000, 4008});
    increment_addrs(1, &p);
    EXPECT_EQ(p.ids[0], 4008);
    EXPECT_EQ(p.ids[1], 4008);
}

TEST(IncrementAddrs, StepOneRepeatsMarkedAndAdvancesTheRest) {
    pgm_info none = batch(1, 0x00, {100, 200, 300, 0, 500, 600});
    increment_addrs(1, &none);
    // The first argument does not scale the step: 100 becomes 101 and then 102, not 103.
    increment_addrs(2, &none);
    EXPECT_EQ(none.ids[0], 102);
    EXPECT_EQ(none.ids[1], 202);
    EXPECT_EQ(none.ids[2], 302);
    EXPECT_EQ(none.ids[3], 0) << "an empty slot is never incremented";
    EXPECT_EQ(none.ids[5], 602);

    pgm_info second = batch(1, normalize_marks(0x02), {100, 200, 300, 400, 500, 600});
    increment_addrs(1, &second);
    EXPECT_EQ(second.ids[0], 101);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(second.ids[i], 100 * (i + 1));
}

TEST(IncrementAddrs, StepZeroChangesNothing) {
    pgm_info p = batch(0, 0x3F, {8, 16, 24, 32, 40, 48});
    const pgm_info before = p;
    increment_addrs(1, &p);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p.ids[i], before.ids[i]);
}

TEST(FirstUnusableAddress, RangeAndReservedTestCodes) {
    struct Case {
        std::int32_t id;
        bool usable;
    };
    for (auto c : {Case{8, true}, Case{2097151, true}, Case{2097152, false}, Case{7, false},
                   Case{2018535, true}, Case{2018536, false}, Case{2018543, false}, Case{2018544, true}}) {
        // The tested address sits behind an empty slot and a usable 16, so the 2 expected for a
        // bad one is its slot counted from 0.
        pgm_info p = batch(1, 0, {0, 16, c.id});
        EXPECT_EQ(first_unusable_address(&p), c.usable ? -1 : 2) << c.id;
    }
    pgm_info empty = batch(1, 0, {});
    EXPECT_EQ(first_unusable_address(&empty), -1) << "empty slots are fine";
}

TEST(FirstUnusableAddress, StepEightPastTheTopIsCaught) {
    pgm_info p = batch(8, 0x01, {2097144, 4008});
    EXPECT_EQ(first_unusable_address(&p), -1);
    increment_addrs(1, &p);
    EXPECT_EQ(p.ids[0], 2097152);
    EXPECT_EQ(first_unusable_address(&p), 0);
}

}  // namespace
