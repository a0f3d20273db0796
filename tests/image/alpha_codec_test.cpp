// alphaedit's option codec, factory defaults and family details.
#include "decoder_cases.h"
#include "encoder_cases.h"

#include "image/addresses.h"
#include "image/alpha/alpha_options.h"
#include "image/defaults.h"
#include "image/inhibit_codes.h"
#include "image/model.h"
#include "image/options.h"
#include "image/pager_image.h"

#include <gtest/gtest.h>

// The extern declaration in encoder_cases.h gives this constant external linkage; without it a
// const at namespace scope would be local to this file. Base 1 means that function bits 0 to 3
// read back as 1 to 4.
const TestFamily test_family = {.subaddress_base = 1};

namespace {

// pauid is global and selects the model, so it is set before each test and put back to 0
// afterwards to keep it from leaking into other tests.
class AlphaCodec : public ::testing::Test {
protected:
    void SetUp() override {
        reset_pager_image();
        pauid = 98;
    }
    void TearDown() override { pauid = 0; }
};

std::vector<EncoderCase> alpha_cases() {
    std::vector<EncoderCase> cases = common_encoder_cases();
    // The masks are the union over all arguments: nordn may touch 0xA8 in entry 8, though no
    // single argument sets and clears the same bits as another. A trailing 1 marks encoders that
    // count from 0 and return the argument plus 1. nordm has no decoder here because its reading
    // also depends on bits it does not write.
    const std::vector<EncoderCase> own = {
        {"area", area, 0, 4, {{4, 0x07}}, rarea, 1},
        {"esc", esc, 0, 2, {{8, 0x0C}}, resc, 1},
        {"memalt", memalt, 0, 3, {{7, 0x30}}, rmemalt, 1},
        {"alertf", alertf, 1, 4, {{1, 0x1B}}, ralertf},
        {"alertm", alertm, 1, 2, {{1, 0x1C}}, ralertm},
        {"lvalertf", lvalertf, 1, 4, {{2, 0x1B}}, rlvalertf},
        {"lvalertm", lvalertm, 1, 2, {{2, 0x1C}}, rlvalertm},
        {"language", language, 1, 4, {{6, 0x07}}, rlanguage},
        {"printout", printout, 1, 2, {{4, 0x18}}, rprintout},
        {"lvadn", lvadn, 1, 2, {{2, 0xF8}, {3, 0x08}}, rlvadn},
        {"lvadm", lvadm, 1, 2, {{5, 0xE0}, {3, 0x10}}, rlvadm},
        {"nordn", nordn, 0, 4, {{1, 0xF8}, {3, 0x01}, {8, 0xA8}}, rnordn, 1},
        {"nordm", nordm, 1, 12, {{3, 0xE2}, {7, 0x30}, {8, 0x50}, {9, 0xFE}}, nullptr},
    };
    cases.insert(cases.end(), own.begin(), own.end());
    return cases;
}

TEST_F(AlphaCodec, EveryEncoderChangesOnlyItsBitsAndRoundTrips) { check_encoders(alpha_cases()); }

TEST_F(AlphaCodec, DecodersOfEveryFieldValue) {
    // The position in a list is the raw field value. For area, value 3 reads as index 1 and values
    // 0 to 2 are invalid; language runs backwards, from 7 for index 1 down to 4 for index 4.
    check_decoders({
        {"area", rarea, 4, 0, 3, {-1, -1, -1, 1, 2, 3, 4, 5}},
        {"printout", rprintout, 4, 3, 2, {1, 1, -1, 2}},
        {"language", rlanguage, 6, 0, 3, {-1, -1, -1, -1, 4, 3, 2, 1}},
        {"fwrd", rfwrd, 7, 0, 2, {1, 2, 1, 3}},
        {"memalt", rmemalt, 7, 4, 2, {1, 2, 3, 4}},
        {"esc", resc, 8, 2, 2, {1, 1, 3, 2}},
        {"alertf", ralertf, 1, 0, 2, {1, 2, 3, 4}},
        {"alertm", ralertm, 1, 2, 1, {1, 2}},
        {"lvalertf", rlvalertf, 2, 0, 2, {1, 2, 3, 4}},
    });
}

TEST_F(AlphaCodec, ZeroBasedEncodersAndOtherCodes) {
    EXPECT_EQ(area(0), 1);
    EXPECT_EQ(rom[4] & 0x07, 3);
    EXPECT_EQ(area(5), -1);
    EXPECT_EQ(esc(0), 1);
    EXPECT_EQ((rom[8] >> 2) & 3, 1);
    EXPECT_EQ(esc(1), 2);
    EXPECT_EQ((rom[8] >> 2) & 3, 3);
    EXPECT_EQ(memalt(3), 4);
    EXPECT_EQ((rom[7] >> 4) & 3, 3);
    EXPECT_EQ(fwrd(1), 1);
    EXPECT_EQ(rom[7] & 0x03, 0);
    EXPECT_EQ(rfwrd(), 1);
    rom[1] = 0xFF;
    EXPECT_EQ(alertf(3), 3);
    // Index 3 is stored as 2 in bits 0 and 1, and bits 3 and 4 are cleared too: 0xFF without 0x1B
    // is 0xE4, and adding 0x02 gives 0xE6.
    EXPECT_EQ(rom[1], 0xE6);
}

TEST_F(AlphaCodec, UrgentCallIsZeroOneZeroOnly) {
    ASSERT_EQ(inmod2a(4), 4);
    EXPECT_EQ((std::array{rom[22] & 0x10, rom[24] & 0x10, rom[26] & 0x10}), (std::array{0, 0x10, 0}));
    EXPECT_EQ(rinmod2a(), 4);
    // Setting the third plane turns 0, 1, 0 into 0, 1, 1, which is no valid code.
    rom[26] |= 0x10;
    EXPECT_EQ(rinmod2a(), -1);
    // Indexed by slot code with the first plane as bit 0, so code 2 is the pattern 0, 1, 0 and
    // reads as 4.
    const int maildrop[8] = {3, 1, 4, -1, -1, 2, -1, -1};
    for (int code = 0; code < 8; ++code) {
        set_planes(22, 1, 3, code);
        EXPECT_EQ(rinmod6(), maildrop[code]) << code;
    }
}

// As in wideedit: a pager never receives a code out of its range.
TEST_F(AlphaCodec, InhibitionCodeRefusalKeepsTheEntry) {
    rom[14] = 0x51;
    EXPECT_EQ(can(200), -1);
    EXPECT_EQ(rom[14], 0x51);
    // The entry holds the code itself, 81, while the result is one higher.
    EXPECT_EQ(can(81), 82);
    EXPECT_EQ(rom[14], 81);
}

TEST_F(AlphaCodec, PrimaryOptionAlertSetsItsOwnEscalationStep) {
    rom[8] = 0;
    ASSERT_EQ(nordn(2), 3);
    EXPECT_EQ(rom[8], 0x08);
    EXPECT_EQ(resc(), 3);  // 8 second step
    EXPECT_EQ(rnordn(), 3);
    // nordn(2) sets bit 3 and leaves bit 2 of the escalation field alone. From 0x00 the field
    // becomes 2 and reads as 3; from 0x04 it becomes 3 and reads as 2.
    rom[8] = 0x04;
    ASSERT_EQ(nordn(2), 3);
    EXPECT_EQ(resc(), 2);  // 4 second step
    ASSERT_EQ(nordn(4), 5);
    EXPECT_EQ(rnordn(), 5);
    EXPECT_EQ(rom[1] & 0xF8, 0xC0);
    EXPECT_EQ(rom[3] & 0x01, 0);
}

TEST_F(AlphaCodec, OptionAlertsWriteExactlyTheirRows) {
    const EntryEffect group3{1, 0xF8, 0x60}, flag{3, 0x01, 0x01};
    check_exact_effect("nordn", nordn, 0, {group3, flag, {8, 0x28, 0x00}});
    check_exact_effect("nordn", nordn, 1, {group3, flag, {8, 0x08, 0xA0}});
    check_exact_effect("nordn", nordn, 2, {group3, flag, {8, 0x20, 0x08}});
    check_exact_effect("nordn", nordn, 3, {group3, flag, {8, 0x00, 0xA8}});
    check_exact_effect("nordn", nordn, 4, {{1, 0xF8, 0xC0}, {3, 0x01, 0x00}, {8, 0x08, 0xA0}});

    struct Row {
        int group;
        bool bit1, clears_prompt_time, sets_memm_arm;
        int e9_clear, e9_set;
    };
    // The group goes into bits 5 to 7 of entry 3, so row 12 gives 0x60 | 0x02 = 0x62. Rows 4 and
    // 11 differ just in whether they clear the 0x30 field of entry 7, which is why reading back
    // needs memalt to be set first.
    const Row rows[12] = {{2, false, true, false, 0xBE, 0x00}, {2, false, true, true, 0xBE, 0x00},
                          {3, false, true, false, 0xBE, 0x00}, {3, false, true, true, 0xBE, 0x00},
                          {6, false, true, false, 0xBE, 0x00}, {6, false, true, true, 0xBE, 0x00},
                          {0, false, true, true, 0xFE, 0x40},  {1, false, false, true, 0xFE, 0xC0},
                          {2, false, false, true, 0xBE, 0x00}, {3, false, false, true, 0xBE, 0x80},
                          {3, false, false, true, 0xBE, 0x00}, {3, true, false, true, 0xBE, 0x00}};
    for (int i = 1; i <= 12; ++i) {
        const Row& r = rows[i - 1];
        check_exact_effect("nordm", nordm, i,
                           {{3, 0xE2, (r.group << 5) | (r.bit1 ? 0x02 : 0)},
                            {7, r.clears_prompt_time ? 0x30 : 0, 0},
                            {8, r.sets_memm_arm ? 0 : 0x10, r.sets_memm_arm ? 0x50 : 0},
                            {9, r.e9_clear, r.e9_set}});
    }
}

TEST_F(AlphaCodec, SecondaryOptionAlertReadsBackAfterItsPrerequisites) {
    for (const auto& bg : background_images()) {
        for (int index = 1; index <= 12; ++index) {
            rom = bg;
            ASSERT_EQ(memalt(index >= 8 ? 1 : 0), index >= 8 ? 2 : 1);
            // nordm(12) clears 0xBE in entry 9, which leaves bit 6 as the background had it. It
            // must be zero for the reading to give 12.
            if (index == 12) rom[9] &= 0x3F;  // rule 12 wants message display 1, no extension
            ASSERT_EQ(nordm(index), index);
            EXPECT_EQ(rnordm(), index) << index;
        }
    }
    rom[3] = 0x62;
    rom[7] = 0x10;
    rom[8] = 0x50;
    // Group bits 0x62 belong to row 12, but with bit 6 of entry 9 set the combination matches no
    // row.
    rom[9] = 0x40;
    EXPECT_EQ(rnordm(), -1);
}

TEST_F(AlphaCodec, FactoryDefaultsSystemDataBlock) {
    for (int model : {98, 101, 104}) {
        reset_pager_image();
        pauid = model;
        ASSERT_EQ(factory_defaults(), 1);
        // Model 104 differs in bit 7 of entry 53, the bit that brrc owns.
        EXPECT_EQ(rom, default_block({0x80, 0x63, 0x60, 0xCD, 0x6B, 0x7C, 0x2F, 0x04, 0xF1, 0x01},
                                     model == 104 ? 0x02 : 0x82))
            << "model " << model;
    }
}

TEST_F(AlphaCodec, FactoryDefaultsDecodeToTheirOptions) {
    // Runs with model 98 from the fixture. Entry 4 is then 0x6B: its low three bits are 3, so
    // rarea gives 1, and bits 3 and 4 are 1, so rprintout gives 1.
    ASSERT_EQ(factory_defaults(), 1);
    expect_decoded({
        {"rnordn", rnordn, 2},       {"rnordm", rnordm, 6},       {"resc", resc, 1},
        {"rmemalt", rmemalt, 1},     {"ralertf", ralertf, 4},     {"ralertm", ralertm, 1},
        {"rlvalertf", rlvalertf, 1}, {"rlvalertm", rlvalertm, 1}, {"rarea", rarea, 1},
        {"rmemm", rmemm, 1},         {"rmemn", rmemn, 1},         {"rprintout", rprintout, 1},
        {"rlanguage", rlanguage, 1}, {"rlvadn", rlvadn, 1},       {"rlvadm", rlvadm, 1},
        {"rrpih", rrpih, 2},         {"rlength", rlength, 4},     {"rrcvinh", rrcvinh, 2},
        {"rbrrc", rbrrc, 1},         {"rinmod2d", rinmod2d, 3},   {"rrxdt3", rrxdt3, 1},
    });
}

}  // namespace
