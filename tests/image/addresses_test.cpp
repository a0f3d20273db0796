// Cap-code addresses, the codeword generator and the frame byte.
#include "encoder_cases.h"

#include "image/addresses.h"
#include "image/pager_image.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Starts each test from the start-up image, in which entries 28 to 51 are 0xFF and all six
// addresses are therefore clear.
class Addresses : public ::testing::Test {
protected:
    void SetUp() override { reset_pager_image(); }
    // Copies four consecutive entries into an array, so that one comparison covers a whole
    // codeword. Entry first holds its most significant byte.
    static std::array<int, 4> entries(int first) {
        return {rom[first], rom[first + 1], rom[first + 2], rom[first + 3]};
    }
};

using Store = int (*)(std::uint32_t, int);
// adrs1 and adrs2 take no subaddress. These adapters drop the second argument so that all six
// stores fit one table, indexed by address number minus 1.
int store1(std::uint32_t id, int) { return adrs1(id); }
int store2(std::uint32_t id, int) { return adrs2(id); }
constexpr Store stores[6] = {store1, store2, adrs3, adrs4, adrs5, adrs6};
constexpr std::uint32_t (*reads[6])() = {radrs1, radrs2, radrs3, radrs4, radrs5, radrs6};

// A POCSAG codeword has 21 data bits above 10 check bits and a parity bit. Shifting right by 11
// leaves the data, from which bch must rebuild the full word.
TEST(Bch, ReproducesThePocsagIdleAndSyncCodewords) {
    EXPECT_EQ(bch(0x7A89C197u >> 11), 0x7A89C197u);
    EXPECT_EQ(bch(0x7CD215D8u >> 11), 0x7CD215D8u);
}

TEST(Bch, BitTestReadsSingleBits) {
    EXPECT_EQ(bit_test(0x80000000u, 31), 1);
    EXPECT_EQ(bit_test(0x80000000u, 30), 0);
    EXPECT_EQ(bit_test(5u, 0), 1);
    EXPECT_EQ(bit_test(5u, 1), 0);
}

// The codeword carries id / 8 from bit 13 up and the subaddress in bits 11 and 12. For 1234567
// that is 154320, or 0x25AD0, which shifted by 13 gives 0x4B5A0000. The remainder 7 is the frame,
// kept in entry 0, so reading an id back needs both places.
TEST_F(Addresses, WorkedCodewords) {
    struct Case {
        int address;
        std::uint32_t id;
        int ma;
        std::array<int, 4> bytes;
    };
    const Case cases[] = {
        {1, 8, 0, {0x00, 0x00, 0x26, 0xEC}},
        {1, 1234567, 0, {0x4B, 0x5A, 0x07, 0x80}},
        {1, 2097151, 0, {0x7F, 0xFF, 0xE5, 0x33}},
        {3, 1234567, 2, {0x4B, 0x5A, 0x14, 0xF6}},
    };
    for (const Case& c : cases) {
        reset_pager_image();
        EXPECT_EQ(stores[c.address - 1](c.id, c.ma), 1) << c.id;
        EXPECT_EQ(entries(28 + 4 * (c.address - 1)), c.bytes) << c.id;
        EXPECT_EQ(reads[c.address - 1](), c.id);
    }
}

// Entry 0 starts at zero to show that the store itself sets bit 7. Id 8 has frame 0, so both frame
// fields stay zero.
TEST_F(Addresses, FirstAddressAloneSetsBothFrames) {
    rom[0] = 0;
    EXPECT_EQ(adrs1(8), 1);
    EXPECT_EQ(rom[0], 0x80);
    EXPECT_EQ(radrs1(), 8u);
    EXPECT_EQ(radrs2(), no_address);
}

TEST_F(Addresses, ThirdAddressSetsSharedFrameAndSubaddress) {
    ASSERT_EQ(adrs1(8), 1);
    ASSERT_EQ(adrs3(1234567, 2), 1);
    EXPECT_EQ((rom[0] >> 4) & 7, 7);
    EXPECT_EQ(rom[0] & 0x80, 0x80);
    EXPECT_EQ(rom[0] & 0x0F, 0);  // address 1 keeps its frame
    EXPECT_EQ(rma3(), 2 + test_family.subaddress_base);
    EXPECT_EQ(radrs3(), 1234567u);
}

// Valid ids run from 8 to 2097151, which is 2^21 - 1, and subaddresses from 0 to 3. A bad id gives
// -1 and a bad subaddress -2.
TEST_F(Addresses, RangeAndSubaddressChecksChangeNothing) {
    const auto before = rom;
    EXPECT_EQ(adrs3(5, 0), -1);
    EXPECT_EQ(adrs3(9, 4), -2);
    EXPECT_EQ(adrs3(9, -1), -2);
    EXPECT_EQ(adrs1(2097152), -1);
    EXPECT_EQ(adrs1(7), -1);
    EXPECT_EQ(adrs6(0xFFFFFFFFu, 0), -1);
    EXPECT_EQ(rom, before);
}

TEST_F(Addresses, ClearingIgnoresSubaddressAndKeepsFrames) {
    ASSERT_EQ(adrs3(1234567, 1), 1);
    const int frames = rom[0];
    // Id 0 clears the address and returns 2. Subaddress 7 would be refused with a real id, but is
    // not looked at here.
    EXPECT_EQ(adrs3(0, 7), 2);
    EXPECT_EQ(entries(36), (std::array<int, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(rom[0], frames);
    EXPECT_GE(radrs3(), no_address);
}

TEST_F(Addresses, SecondAddressWhileFirstClearSetsBothFrames) {
    rom[0] = 0;
    // 16387 modulo 8 is 3, and with address 1 clear that frame goes into both fields.
    EXPECT_EQ(adrs2(16387), 1);
    EXPECT_EQ(rom[0] & 0x0F, 3);
    EXPECT_EQ((rom[0] >> 4) & 7, 3);
    EXPECT_EQ(radrs2(), 16387u);
}

TEST_F(Addresses, FirstAddressKeepsSharedFrameWhileOthersInUse) {
    ASSERT_EQ(adrs1(8), 1);
    ASSERT_EQ(adrs5(13, 3), 1);    // frame 5 for addresses 2 to 6
    EXPECT_EQ(adrs1(1234567), 1);  // frame 7
    EXPECT_EQ(rom[0], 0x80 | 0x50 | 0x07);
    EXPECT_EQ(radrs5(), 13u);
    EXPECT_EQ(radrs1(), 1234567u);
    // Once all of 2 to 6 are clear again, address 1 sets the shared field too.
    ASSERT_EQ(adrs5(0, 0), 2);
    // 1234562 modulo 8 is 2, so entry 0 becomes 0xA2.
    EXPECT_EQ(adrs1(1234562), 1);
    EXPECT_EQ(rom[0], 0x80 | 0x20 | 0x02);
}

TEST_F(Addresses, EveryAddressRoundTripsWithEverySubaddress) {
    for (int n = 1; n <= 6; ++n) {
        for (std::uint32_t id : {8u, 9u, 15u, 1000000u, 2018536u, 2097151u}) {
            for (int ma = 0; ma < (n <= 2 ? 1 : 4); ++ma) {
                // The image is not reset between stores. Addresses 2 to 6 share one frame field,
                // so a store can change what the others read as, and just the address stored last
                // is read back.
                ASSERT_EQ(stores[n - 1](id, ma), 1);
                EXPECT_EQ(reads[n - 1](), id) << "address " << n;
                EXPECT_LT(reads[n - 1](), no_address);
                EXPECT_EQ(rom[28 + 4 * (n - 1)] & 0x80, 0);  // message flag 0
            }
        }
    }
    constexpr int (*subaddress[4])() = {rma3, rma4, rma5, rma6};
    for (int n = 3; n <= 6; ++n)
        for (int ma = 0; ma < 4; ++ma) {
            ASSERT_EQ(stores[n - 1](4096, ma), 1);
            EXPECT_EQ(subaddress[n - 3](), ma + test_family.subaddress_base);
        }
}

// Over images that are not all zero, an address store changes only entry 0
// and the address's own four entries, and entries stay bytes.
TEST_F(Addresses, StoresTouchOnlyTheirEntriesAndTheFrameByte) {
    for (const auto& bg : background_images()) {
        for (int n = 1; n <= 6; ++n) {
            for (std::uint32_t id : {0u, 8u, 1234567u, 2097151u}) {
                rom = bg;
                stores[n - 1](id, 1);
                const int k = 28 + 4 * (n - 1);
                for (int e = 0; e < 56; ++e) {
                    EXPECT_GE(rom[e], 0);
                    EXPECT_LE(rom[e], 255);
                    if (e == 0 || (e >= k && e < k + 4)) continue;
                    EXPECT_EQ(rom[e], bg[e]) << "address " << n << " entry " << e;
                }
                // Clearing an address must leave the frame byte alone, even over a random
                // background.
                if (id == 0) {
                    EXPECT_EQ(rom[0], bg[0]);
                }
                if (n >= 2 && id != 0) {
                    // The frame of address 1 changes only while address 1 is clear.
                    if ((bg[28] & 0x80) == 0) {
                        EXPECT_EQ(rom[0] & 0x0F, bg[0] & 0x0F);
                    }
                    // For 1234567 the upper half becomes 0xF0: bit 7 plus frame 7 in bits 4 to 6.
                    // Address 1 has no such check, because its effect on these bits depends on
                    // whether the background has addresses 2 to 6 in use.
                    EXPECT_EQ(rom[0] & 0xF0, static_cast<int>(0x80 | ((id & 7) << 4)));
                }
            }
        }
    }
}

TEST_F(Addresses, FrameRoutinesReturnTheirArgument) {
    EXPECT_EQ(grpchk16(5), 5);
    EXPECT_EQ(grcmp1(6), 6);
    EXPECT_LE(rom[0], 255);
}

}  // namespace
