// wideedit's option codec, factory defaults and family details.
#include "decoder_cases.h"
#include "encoder_cases.h"

#include "image/addresses.h"
#include "image/defaults.h"
#include "image/inhibit_codes.h"
#include "image/model.h"
#include "image/options.h"
#include "image/pager_image.h"
#include "image/texts.h"
#include "image/wide/wide_options.h"

#include <gtest/gtest.h>

#include <cstring>

// Stores options through the encoders into the global rom image and reads them back through the
// decoders, checking both the bits written and the option number returned. The fixture resets the
// image and selects family 97 before a test; tests that need another family or start image
// overwrite those globals. Simple fields go through case tables, while options spread over several
// entries first store what they depend on. The last tests compare what factory_defaults leaves
// with fixed values.
const TestFamily test_family = {.subaddress_base = 0};

namespace {

class WideCodec : public ::testing::Test {
protected:
    void SetUp() override {
        reset_pager_image();
        pauid = 97;
        pajid = 97;
    }
    void TearDown() override { pauid = pajid = 0; }
};

// A row holds the name, the encoder, its lowest and highest option, the bits it may change as
// pairs of rom entry and mask, and the decoder. For area that means options 1 to 5 and only the
// low three bits of rom[4].
std::vector<EncoderCase> wide_cases() {
    std::vector<EncoderCase> cases = common_encoder_cases();
    // ndevn and ndevm have no decoder here because their reading also depends on bits that other
    // options store, esc for the first, memalt and memm for the second. Their own tests further
    // down store those first.
    const std::vector<EncoderCase> own = {
        {"area", area, 1, 5, {{4, 0x07}}, rarea},
        {"esc", esc, 1, 3, {{8, 0x0C}}, resc},
        {"memalt", memalt, 1, 4, {{7, 0x30}}, rmemalt},
        {"altf512", altf512, 1, 4, {{1, 0x0F}}, raltf512},
        {"altf1200", altf1200, 1, 4, {{1, 0x0F}}, raltf1200},
        {"lvaf512", lvaf512, 1, 4, {{2, 0x0F}}, rlvaf512},
        {"lvaf1200", lvaf1200, 1, 4, {{2, 0x0F}}, rlvaf1200},
        {"altm", altm, 1, 2, {{1, 0x10}}, raltm},
        {"lvam", lvam, 1, 2, {{2, 0x10}}, rlvam},
        {"prout", prout, 1, 3, {{4, 0x18}}, rprout},
        {"lang", lang, 1, 8, {{6, 0x07}}, rlang},
        {"crp", crp, 1, 2, {{9, 0x80}}, rcrp},
        {"ndevn", ndevn, 1, 4, {{1, 0xE0}, {3, 0x01}, {8, 0xAC}}, nullptr},
        {"ndevm", ndevm, 1, 12, {{3, 0xE2}, {7, 0x30}, {8, 0x50}, {9, 0xFE}}, nullptr},
        {"ldevn", ldevn, 1, 2, {{2, 0xE0}, {3, 0x08}}, rldevn},
        {"ldevm", ldevm, 1, 2, {{5, 0xE0}, {3, 0x10}}, rldevm},
    };
    cases.insert(cases.end(), own.begin(), own.end());
    return cases;
}

TEST_F(WideCodec, EveryEncoderChangesOnlyItsBitsAndRoundTrips) { check_encoders(wide_cases()); }

// The same four bits mean different options in the two families, so a code has to be read under
// the pajid it was stored with. Code 5, for instance, is option 3 at 97 but option 4 at 100.
TEST_F(WideCodec, AlertFrequencyFollowsTheEncodingFamily) {
    for (int family : {97, 100}) {
        pajid = family;
        check_encoders(
            {{"altfad", altfad, 1, 4, {{1, 0x0F}}, raltfad}, {"lvafad", lvafad, 1, 4, {{2, 0x0F}}, rlvafad}});
    }
    pajid = 97;
    ASSERT_EQ(altfad(1), 1);
    EXPECT_EQ(rom[1] & 0x0F, 9);
    EXPECT_EQ(raltfad(), 1);
    pajid = 100;
    EXPECT_EQ(raltfad(), 2);  // 9 is 2.0 KHz in the 1200-baud codes
    // Any other family stores and reads nothing.
    pajid = 103;
    const auto before = rom;
    EXPECT_EQ(altfad(1), -1);
    EXPECT_EQ(lvafad(1), -1);
    EXPECT_EQ(rom, before);
    EXPECT_EQ(raltfad(), -1);
    EXPECT_EQ(rlvafad(), -1);
}

TEST_F(WideCodec, DecodersOfEveryFieldValue) {
    pajid = 97;
    // A row gives the decoder, rom entry, lowest bit, width and the expected result for each value
    // of the field. For area, bits 0 to 2 of rom[4], value 3 reads as option 1 and values 0 to 2
    // as -1. Two values may share an option: prout reads both 0 and 1 as 1.
    check_decoders({
        {"area", rarea, 4, 0, 3, {-1, -1, -1, 1, 2, 3, 4, 5}},
        {"prout", rprout, 4, 3, 2, {1, 1, 2, 3}},
        {"rpih", rrpih, 5, 0, 2, {2, 3, 4, 1}},
        {"lang", rlang, 6, 0, 3, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"fwrd", rfwrd, 7, 0, 2, {1, 2, 1, 3}},
        {"memalt", rmemalt, 7, 4, 2, {1, 2, 3, 4}},
        {"length", rlength, 7, 6, 2, {4, 3, 2, 1}},
        {"esc", resc, 8, 2, 2, {1, 1, 3, 2}},
        {"altf512", raltf512, 1, 0, 4, {-1, -1, -1, -1, 4, 3, -1, 2, -1, 1, -1, -1, -1, -1, -1, -1}},
        {"altf1200", raltf1200, 1, 0, 4, {-1, -1, -1, -1, -1, 4, 3, -1, -1, 2, -1, 1, -1, -1, -1, -1}},
        {"altfad 512", raltfad, 1, 0, 4, {-1, -1, -1, -1, 4, 3, -1, 2, -1, 1, -1, -1, -1, -1, -1, -1}},
        {"lvaf1200", rlvaf1200, 2, 0, 4, {-1, -1, -1, -1, -1, 4, 3, -1, -1, 2, -1, 1, -1, -1, -1, -1}},
        {"dspm", rdspm, 9, 6, 1, {1, 2}},
        {"rpchk", rrpchk, 5, 2, 1, {2, 1}},
    });
}

TEST_F(WideCodec, SlotCodesOfAllThreePlanes) {
    // Data type: a set third plane is Tone Only; mail drop: 0,1,0 also reads
    // as urgent call paging, three combinations are invalid.
    const int datatype[8] = {1, 3, 2, 4, 5, 5, 5, 5};
    const int maildrop[8] = {3, 1, 4, -1, -1, 2, 4, -1};
    for (int code = 0; code < 8; ++code) {
        // These are slots 1a, 2d and 6: the first and last bit of a plane's first entry, and bit 3
        // of its second entry. The next plane lies two entries further on.
        for (auto [group, bit] : {std::pair{0, 0}, std::pair{0, 7}, std::pair{1, 3}}) {
            set_planes(16, group, bit, code);
            set_planes(22, group, bit, code);
        }
        EXPECT_EQ(rrxdt1a(), datatype[code]) << code;
        EXPECT_EQ(rrxdt2d(), datatype[code]) << code;
        EXPECT_EQ(rrxdt6(), datatype[code]) << code;
        EXPECT_EQ(rinmod1a(), maildrop[code]) << code;
        EXPECT_EQ(rinmod2d(), maildrop[code]) << code;
        EXPECT_EQ(rinmod6(), maildrop[code]) << code;
    }
}

TEST_F(WideCodec, SlotEncoderWorkedValues) {
    // Option 5 sets the third plane, which for slot 5 is bit 2 of rom[21]. Option 4 must clear it
    // again, because with that bit set the slot reads as 5 whatever the other planes hold.
    ASSERT_EQ(rxdt5(5), 5);
    ASSERT_EQ(rxdt5(4), 4);
    EXPECT_EQ(rom[21] & 0x04, 0);
    EXPECT_EQ(rrxdt5(), 4);

    ASSERT_EQ(inmod1a(4), 4);
    EXPECT_EQ((std::array{rom[22] & 1, rom[24] & 1, rom[26] & 1}), (std::array{0, 1, 1}));

    // Bits 4 to 7 of the second entries end up cleared in the three planes, while bits 1 to 3 keep
    // their ones. Bit 0 takes 1,0,0, the code of option 1.
    rom[23] = rom[25] = rom[27] = 0xFF;
    ASSERT_EQ(inmod3(1), 1);
    EXPECT_EQ((std::array{rom[23], rom[25], rom[27]}), (std::array{0x0F, 0x0E, 0x0E}));
}

TEST_F(WideCodec, SingleFieldWorkedValues) {
    const auto before = rom;
    EXPECT_EQ(area(0), -1);
    EXPECT_EQ(area(6), -1);
    EXPECT_EQ(rpih(4), -1);
    EXPECT_EQ(rom, before);
    EXPECT_EQ(rpih(0), 1);
    EXPECT_EQ(rom[5] & 0x03, 3);
    rom[9] = 0xFF;
    // Option 1 clears bits 1 to 6, not only bit 6, from which rdspm reads. Bit 7, which belongs to
    // crp, and bit 0 stay, so 0xFF becomes 0x81.
    EXPECT_EQ(dspm(1), 1);
    EXPECT_EQ(rom[9], 0x81);
}

// An accepted code is stored as it is and returned plus one, so code 0 gives 1 and cannot be taken
// for the refusal, -1. The ranges differ: soh takes 31 and refuses 32, hed takes 32 and refuses 31
// and 128.
TEST_F(WideCodec, InhibitionCodeRefusalKeepsTheEntry) {
    rom[14] = 0x51;
    EXPECT_EQ(can(200), -1);
    EXPECT_EQ(rom[14], 0x51);
    EXPECT_EQ(soh(31), 32);
    EXPECT_EQ(soh(32), -1);
    EXPECT_EQ(rom[11], 31);
    EXPECT_EQ(hed(31), -1);
    EXPECT_EQ(hed(128), -1);
    EXPECT_EQ(hed(32), 33);
    // Three blanks read as 0: fine for SOH and STX, refused for the others.
    EXPECT_EQ(stx(code_value("   ")), 1);
    EXPECT_EQ(inh(code_value("   ")), -1);
}

TEST_F(WideCodec, OptionAlertsWriteExactlyTheirRows) {
    // An effect is the rom entry, the bits cleared, then the bits set: 0xE0 and 0xC0 put 6 into
    // the top three bits.
    const EntryEffect group6{1, 0xE0, 0xC0}, flag{3, 0x01, 0x01};
    // Options 1 and 2 also clear 0x0C, the field of esc. Options 3 and 4 leave it alone, so how
    // they read back rests on the escalation time stored before.
    check_exact_effect("ndevn", ndevn, 1, {group6, flag, {8, 0x2C, 0x00}});
    check_exact_effect("ndevn", ndevn, 2, {group6, flag, {8, 0x0C, 0xA0}});
    check_exact_effect("ndevn", ndevn, 3, {group6, flag, {8, 0x20, 0x00}});
    check_exact_effect("ndevn", ndevn, 4, {group6, flag, {8, 0x00, 0xA0}});

    // One row per option, the first for option 1. Row 8 puts 4 into the top three bits of rom[3],
    // leaves the prompt time in rom[7], sets 0x50 in rom[8] and brings rom[9] to 0xC0 plus its old
    // bit 0.
    struct Row {
        int group;
        bool clears_prompt_time, sets_memm_arm;
        int e9_clear, e9_set;
    };
    const Row rows[12] = {
        {2, true, false, 0xBE, 0x00}, {2, true, true, 0xBE, 0x00},  {6, true, false, 0xBE, 0x00},
        {6, true, true, 0xBE, 0x00},  {3, true, false, 0xBE, 0x00}, {3, true, true, 0xBE, 0x00},
        {0, true, true, 0xFE, 0x40},  {4, false, true, 0xFE, 0xC0}, {2, false, true, 0xBE, 0x00},
        {6, false, true, 0xBE, 0x80}, {6, false, true, 0xBE, 0x00}, {3, false, true, 0xBE, 0x00}};
    for (int i = 1; i <= 12; ++i) {
        const Row& r = rows[i - 1];
        check_exact_effect("ndevm", ndevm, i,
                           {{3, 0xE2, r.group << 5},
                            {7, r.clears_prompt_time ? 0x30 : 0, 0},
                            {8, 0, r.sets_memm_arm ? 0x50 : 0},
                            {9, r.e9_clear, r.e9_set}});
    }
}

// The primary option alert reads back as stored when the escalation time
// it depends on is set first, as the screen's interlock does.
TEST_F(WideCodec, PrimaryOptionAlertReadsBackWithItsEscalationTime) {
    struct Case {
        int index;
        int escalation;  // esc index stored before, 0 = none
        int reads;
    };
    const Case cases[] = {
        {1, 0, 1}, {2, 0, 2}, {3, 2, 3}, {4, 2, 4},
        {3, 3, 3}, {4, 3, 4}, {3, 1, 1},  // no escalation step: reads as 1
        {4, 1, 2},
    };
    for (const auto& bg : background_images()) {
        for (const Case& c : cases) {
            rom = bg;
            // With 0 the field keeps the background's bits, which does no harm for options 1 and 2
            // because ndevn clears it for them.
            if (c.escalation != 0) {
                ASSERT_EQ(esc(c.escalation), c.escalation);
            }
            ASSERT_EQ(ndevn(c.index), c.index);
            EXPECT_EQ(rom[1] >> 5, 6);
            EXPECT_EQ(rom[3] & 1, 1);
            EXPECT_EQ(rndevn(), c.reads) << c.index << " after esc " << c.escalation;
        }
    }
    rom[3] &= ~1;
    EXPECT_EQ(rndevn(), -1);
}

// The secondary option alert with the prompt alert time and memm set as the
// interlock sets them first.
TEST_F(WideCodec, SecondaryOptionAlertReadsBackAfterItsPrerequisites) {
    for (const auto& bg : background_images()) {
        for (int index = 1; index <= 12; ++index) {
            rom = bg;
            // ndevm leaves the prompt time alone for options 8 to 12, so it has to be stored here;
            // for 1 to 7 it clears the field itself.
            ASSERT_EQ(memalt(index >= 8 ? 2 : 1), index >= 8 ? 2 : 1);
            // Options 1, 3 and 5 do not write the memm bit. Option 7 is odd too but sets it
            // itself, hence the limit.
            if (index % 2 == 1 && index < 7) {
                ASSERT_EQ(memm(2), 2);  // memm off for the odd ones
            }
            ASSERT_EQ(ndevm(index), index);
            EXPECT_EQ(rndevm(), index) << index;
        }
    }
    // Worked example: arm and memm on, prompt time off, message display 1.
    reset_pager_image();
    arm(1);
    memm(1);
    memalt(1);
    rom[9] &= 0x3F;
    ASSERT_EQ(ndevm(6), 6);
    EXPECT_EQ(rndevm(), 6);
    // Extension codes: 8 sets display 2 with the extension flag, 10 only the flag.
    ndevm(8);
    EXPECT_EQ(rom[9] & 0xFE, 0xC0);
    EXPECT_EQ(rcrp(), 1);
    // Option 10 leaves bit 6 as it was, so the 0x40 stored by option 8 has to go first.
    rom[9] = 0;
    ndevm(10);
    EXPECT_EQ(rom[9], 0x80);
}

TEST_F(WideCodec, SecondaryDecoderRules) {
    struct Case {
        int e3, e7, e8, e9;
        int reads;
    };
    const Case cases[] = {
        {0x40, 0x00, 0x00, 0xC0, 1},  // memm off: any message display
        {0x40, 0x00, 0x40, 0x80, -1}, {0x40, 0x00, 0x50, 0x00, 2},  {0xC0, 0x00, 0x40, 0x40, 3},
        {0x60, 0x00, 0x00, 0x00, 5},  {0x00, 0x00, 0x50, 0x40, 7},  {0x00, 0x00, 0x50, 0x00, -1},
        {0x80, 0x10, 0x50, 0xC0, 8},  {0x40, 0x20, 0x50, 0x00, 9},  {0xC0, 0x30, 0x50, 0x80, 10},
        {0xC0, 0x30, 0x50, 0x40, 11}, {0x60, 0x10, 0x50, 0xC0, 12}, {0x60, 0x10, 0x40, 0x00, -1},
        {0x42, 0x00, 0x00, 0x00, -1},  // bit 1 set belongs to no wideedit code
    };
    for (const Case& c : cases) {
        rom[3] = c.e3;
        rom[7] = c.e7;
        rom[8] = c.e8;
        rom[9] = c.e9;
        EXPECT_EQ(rndevm(), c.reads) << std::hex << c.e3 << ' ' << c.e7 << ' ' << c.e8 << ' ' << c.e9;
    }
}

// The two flags in rom[3] work in opposite senses: ldevn reads back only while 0x08 is set, ldevm
// only while 0x10 is clear.
TEST_F(WideCodec, LowVoltageDevicesNeedTheirFlags) {
    ASSERT_EQ(ldevn(2), 2);
    EXPECT_EQ(rom[2] >> 5, 4);
    EXPECT_EQ(rldevn(), 2);
    rom[3] &= ~0x08;
    EXPECT_EQ(rldevn(), -1);
    ASSERT_EQ(ldevm(1), 1);
    EXPECT_EQ(rom[5] >> 5, 6);
    EXPECT_EQ(rldevm(), 1);
    rom[3] |= 0x10;
    EXPECT_EQ(rldevm(), -1);
}

// rom[1] and rom[2] differ by family because the alert frequencies are coded differently: low bits
// of 5 at family 97 and 6 at family 100 both mean option 3, and 9 and 11 both mean option 1. Model
// 103 uses family 100 and differs from model 100 only in bit 7 of rom[53].
TEST_F(WideCodec, FactoryDefaultsSystemDataBlockPerModel) {
    struct Case {
        int model, family;
        int e1, e2, e53;
    };
    const Case cases[] = {
        {97, 97, 0xC5, 0xC9, 0x82}, {100, 100, 0xC6, 0xCB, 0x82}, {103, 100, 0xC6, 0xCB, 0x02}};
    for (const Case& c : cases) {
        reset_pager_image();
        pauid = c.model;
        pajid = c.family;
        ASSERT_EQ(factory_defaults(), 1);
        EXPECT_EQ(rom, default_block({0x80, c.e1, c.e2, 0x6D, 0x6C, 0xDC, 0x2F, 0x06, 0xD1, 0x01}, c.e53))
            << "model " << c.model;
    }
}

TEST_F(WideCodec, FactoryDefaultsDecodeToTheirOptions) {
    ASSERT_EQ(factory_defaults(), 1);
    expect_decoded({
        {"rndevn", rndevn, 1},   {"rndevm", rndevm, 6},   {"rarm", rarm, 1},         {"rarn", rarn, 1},
        {"resc", resc, 1},       {"rmemalt", rmemalt, 1}, {"rartim", rartim, 1},     {"rdspm", rdspm, 1},
        {"rrpchk", rrpchk, 1},   {"rrpih", rrpih, 2},     {"rpwron", rpwron, 1},     {"rclkdsp", rclkdsp, 1},
        {"rfwrd", rfwrd, 1},     {"rwrdcnv", rwrdcnv, 1}, {"rdspart", rdspart, 1},   {"rlength", rlength, 4},
        {"raltfad", raltfad, 3}, {"raltm", raltm, 1},     {"rlvafad", rlvafad, 1},   {"rlvam", rlvam, 1},
        {"rmsgnoi", rmsgnoi, 2}, {"rmsgnop", rmsgnop, 1}, {"rarea", rarea, 2},       {"rtomem", rtomem, 1},
        {"rerralt", rerralt, 1}, {"rautdel", rautdel, 1}, {"rrcvinh", rrcvinh, 2},   {"rmemm", rmemm, 1},
        {"rmemn", rmemn, 2},     {"rprout", rprout, 1},   {"rlang", rlang, 1},       {"runuend", runuend, 1},
        {"rldevn", rldevn, 1},   {"rldevm", rldevm, 1},   {"rcrp", rcrp, 2},         {"rbrrc", rbrrc, 1},
        {"rrxdt1a", rrxdt1a, 1}, {"rrxdt6", rrxdt6, 1},   {"rinmod1a", rinmod1a, 3}, {"rinmod6", rinmod6, 3},
    });
    EXPECT_EQ(radrs1(), 8u);
    for (auto read : {radrs2, radrs3, radrs4, radrs5, radrs6}) EXPECT_GE(read(), no_address);
}

TEST_F(WideCodec, FactoryDefaultsTexts) {
    ASSERT_EQ(factory_defaults(), 1);
    EXPECT_STREQ(pwr01.data(), "    Power On    ");
    EXPECT_EQ(std::memcmp(stp01.data(), "    Power On    ", 16), 0);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_STREQ(preset_edit(n).data(), "                ");
        EXPECT_EQ(std::memcmp(preset_wire(n).data(), "                ", 16), 0);
    }
    EXPECT_STREQ(tei021.data(), "                ");
    for (auto b : func011) EXPECT_EQ(b, 0xFF);  // never loaded
    EXPECT_STREQ(pas1.data(), "    ");
    EXPECT_EQ(tlp1, (std::array<std::uint8_t, 4>{' ', ' ', ' ', ' '}));
    EXPECT_EQ(pagerpsw, (std::array<char, 5>{}));
    EXPECT_STREQ(soh_code.data(), "1  ");
    EXPECT_STREQ(hed_code.data(), "104");
    EXPECT_STREQ(inh_code.data(), "104");
    EXPECT_STREQ(can_code.data(), "81 ");
    EXPECT_STREQ(stx_code.data(), "2  ");
    EXPECT_EQ(timst, (std::array<int, 3>{0xFF, 0xFF, 0xFF}));
}

TEST_F(WideCodec, FactoryDefaultsKeepThePagersOwnBits) {
    rom[10] = 0x5A;
    rom[54] = 0xA5;
    rom[3] |= 0x04;
    rom[4] = 0xE0;
    rom[52] = 0xC6;
    // Bit 0x20 is the one that shows the effect: from the fixture's own image this entry ends at
    // 0x82, here at 0xA2.
    rom[53] = 0x22 | 0x80;
    rom[55] = 0x33;
    ASSERT_EQ(factory_defaults(), 1);
    EXPECT_EQ(rom[10], 0x5A);
    EXPECT_EQ(rom[54], 0xA5);
    EXPECT_EQ(rom[3] & 0x04, 0x04);
    EXPECT_EQ(rom[4] & 0xE0, 0xE0);
    EXPECT_EQ(rom[52], 0xC6);
    EXPECT_EQ(rom[53], 0xA2);
    EXPECT_EQ(rom[55], 0x33);
}

TEST_F(WideCodec, FactoryDefaultsAfterAddressesInUse) {
    ASSERT_EQ(adrs4(21, 0), 1);  // frame 5 for addresses 2 to 6
    const int shared = rom[0] & 0xF0;
    ASSERT_EQ(factory_defaults(), 1);
    EXPECT_EQ(rom[0] & 0xF0, shared);
    // The first run kept the frame bits but left addresses 2 to 6 unused, so the second one writes
    // the plain default of 0x80.
    ASSERT_EQ(factory_defaults(), 1);
    EXPECT_EQ(rom[0], 0x80);
}

}  // namespace
