/*
 * Drives tables of encoders and decoders through the global image rom and compares what comes out
 * with what the tables allow. The sweeps copy a background into rom before each call, so the same
 * background serves as the reference afterwards. One sweep checks which bits may change and what
 * the encoder returns, the other the exact value of the whole image. The decoding check reads rom
 * as it stands, so its caller must fill the image first.
 */
#include "encoder_cases.h"

#include "image/inhibit_codes.h"
#include "image/options.h"
#include "image/pager_image.h"

#include <gtest/gtest.h>

#include <random>

// Gives 32 images. Over zeros a wrongly set bit shows, over ones a wrongly cleared bit, and the 30
// random ones mix both.
std::vector<std::array<int, 56>> background_images() {
    std::vector<std::array<int, 56>> images;
    std::array<int, 56> fixed{};
    images.push_back(fixed);
    fixed.fill(0xFF);
    images.push_back(fixed);
    // The constant seed makes a failure repeat from run to run with the same standard library.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = 0; n < 30; ++n) {
        for (int& e : fixed) e = byte(random);
        images.push_back(fixed);
    }
    return images;
}

namespace {

// Joins the masks of all items naming this entry. An entry without an item gives 0, so none of its
// bits may change.
int allowed_mask(const EncoderCase& c, int entry) {
    int mask = 0;
    for (const OwnedBits& o : c.owned)
        if (o.entry == entry) mask |= o.mask;
    return mask;
}

void expect_only_owned_changed(const EncoderCase& c, int d, const std::array<int, 56>& before) {
    for (int e = 0; e < 56; ++e) {
        // The range is checked apart because the comparison below looks at eight bits; a value
        // such as 0x100 would otherwise pass as 0.
        EXPECT_GE(rom[e], 0) << c.name << "(" << d << ") entry " << e;
        EXPECT_LE(rom[e], 255) << c.name << "(" << d << ") entry " << e;
        // An owned mask of 0x0C leaves 0xF3 to be compared.
        const int keep = ~allowed_mask(c, e) & 0xFF;
        EXPECT_EQ(rom[e] & keep, before[e] & keep)
            << c.name << "(" << d << ") changed bits 0x" << std::hex << ((rom[e] ^ before[e]) & keep)
            << " of entry " << std::dec << e;
    }
}

}  // namespace

void check_encoders(const std::vector<EncoderCase>& cases) {
    const auto images = background_images();
    for (const EncoderCase& c : cases) {
        for (const auto& bg : images) {
            for (int d = c.first; d <= c.last; ++d) {
                // Reloaded for each argument, so that bits left by the previous one cannot hide a
                // missing store.
                rom = bg;
                EXPECT_EQ(c.encode(d), d + c.result_shift) << c.name << "(" << d << ")";
                expect_only_owned_changed(c, d, bg);
                if (c.decode != nullptr) {
                    EXPECT_EQ(c.decode(), d + c.result_shift) << c.name << "(" << d << ")";
                }
            }
            // Tries the neighbours of the valid range and values far outside it. A fixed value
            // that falls inside a case's range is skipped.
            for (int d : {c.first - 1, c.last + 1, -32768, -1, 32767, 256}) {
                if (d >= c.first && d <= c.last) continue;
                rom = bg;
                EXPECT_EQ(c.encode(d), -1) << c.name << "(" << d << ")";
                EXPECT_EQ(rom, bg) << c.name << "(" << d << ") refused but changed the image";
            }
        }
    }
}

void check_exact_effect(const char* name, int (*encode)(int), int d,
                        const std::vector<EntryEffect>& effects) {
    for (const auto& bg : background_images()) {
        rom = bg;
        encode(d);
        auto expected = bg;
        // Clearing comes before setting, so a bit in both masks ends up set. With clear 0x08 and
        // set 0xA0, a background of 0x00 becomes 0xA0 and 0xFF becomes 0xF7.
        for (const EntryEffect& e : effects) expected[e.entry] = (expected[e.entry] & ~e.clear) | e.set;
        EXPECT_EQ(rom, expected) << name << "(" << d << ")";
    }
}

std::vector<EncoderCase> common_encoder_cases() {
    // A slot's code is spread over three planes, two entries apart, with one bit in each. Group 1
    // uses the low four bits, and its stores may also change the unused upper half. Slot 6 of the
    // mail drops, with group 1, bit 3 and base 22, owns 0xF8 in entries 23, 25 and 27.
    const auto slot = [](int group, int bit, int base) {
        const int mask = (1 << bit) | (group == 1 ? 0xF0 : 0);
        return std::vector<OwnedBits>{
            {base + group, mask}, {base + group + 2, mask}, {base + group + 4, mask}};
    };
    // One encoder a line.
    // clang-format off
    std::vector<EncoderCase> cases = {
        {"rpih", rpih, 0, 3, {{5, 0x03}}, rrpih, 1},
        {"rpchk", rpchk, 1, 2, {{5, 0x04}}, rrpchk},
        {"clkdsp", clkdsp, 1, 2, {{5, 0x08}}, rclkdsp},
        {"autdel", autdel, 1, 2, {{5, 0x10}}, rautdel},
        {"tomem", tomem, 1, 2, {{6, 0x08}}, rtomem},
        {"msgnoi", msgnoi, 1, 2, {{6, 0x10}}, rmsgnoi},
        {"msgnop", msgnop, 1, 2, {{6, 0x20}}, rmsgnop},
        {"dspart", dspart, 1, 2, {{6, 0x40}}, rdspart},
        {"artim", artim, 1, 2, {{6, 0x80}}, rartim},
        {"fwrd", fwrd, 1, 3, {{7, 0x03}}, rfwrd},
        {"pwron", pwron, 1, 2, {{7, 0x04}}, rpwron},
        {"rcvinh", rcvinh, 1, 2, {{7, 0x08}}, rrcvinh},
        {"length", length, 1, 4, {{7, 0xC0}}, rlength},
        {"erralt", erralt, 1, 2, {{8, 0x01}}, rerralt},
        {"wrdcnv", wrdcnv, 1, 2, {{8, 0x02}}, rwrdcnv},
        {"memm", memm, 1, 2, {{8, 0x10}}, rmemm},
        {"memn", memn, 1, 2, {{8, 0x20}}, rmemn},
        {"arm", arm, 1, 2, {{8, 0x40}}, rarm},
        {"arn", arn, 1, 2, {{8, 0x80}}, rarn},
        {"unuend", unuend, 1, 2, {{9, 0x3F}}, runuend},
        {"dspm", dspm, 1, 2, {{9, 0x7E}}, rdspm},
        {"brrc", brrc, 1, 2, {{53, 0x80}}, rbrrc},
        {"soh", soh, 0, 31, {{11, 0xFF}}, nullptr, 1},
        {"hed", hed, 32, 127, {{12, 0xFF}}, nullptr, 1},
        {"inh", inh, 32, 127, {{13, 0xFF}}, nullptr, 1},
        {"can", can, 32, 127, {{14, 0xFF}}, nullptr, 1},
        {"stx", stx, 0, 31, {{15, 0xFF}}, nullptr, 1},
    };
    // clang-format on
    using Enc = int (*)(int);
    using Dec = int (*)();
    // The four arrays must keep the same slot order, since one index picks both an encoder and its
    // decoder.
    const Enc datatype[12] = {rxdt1a, rxdt1b, rxdt1c, rxdt1d, rxdt2a, rxdt2b,
                              rxdt2c, rxdt2d, rxdt3,  rxdt4,  rxdt5,  rxdt6};
    const Dec rdatatype[12] = {rrxdt1a, rrxdt1b, rrxdt1c, rrxdt1d, rrxdt2a, rrxdt2b,
                               rrxdt2c, rrxdt2d, rrxdt3,  rrxdt4,  rrxdt5,  rrxdt6};
    const Enc maildrop[12] = {inmod1a, inmod1b, inmod1c, inmod1d, inmod2a, inmod2b,
                              inmod2c, inmod2d, inmod3,  inmod4,  inmod5,  inmod6};
    const Dec rmaildrop[12] = {rinmod1a, rinmod1b, rinmod1c, rinmod1d, rinmod2a, rinmod2b,
                               rinmod2c, rinmod2d, rinmod3,  rinmod4,  rinmod5,  rinmod6};
    for (int s = 0; s < 12; ++s) {
        // Slots 1A to 2D take bits 0 to 7 of group 0, slots 3 to 6 bits 0 to 3 of group 1.
        const int group = s < 8 ? 0 : 1;
        const int bit = s < 8 ? s : s - 8;
        cases.push_back({"data type slot", datatype[s], 1, 5, slot(group, bit, 16), rdatatype[s]});
        cases.push_back({"mail drop slot", maildrop[s], 1, 4, slot(group, bit, 22), rmaildrop[s]});
    }
    return cases;
}

std::array<int, 56> default_block(const std::array<int, 10>& head, int entry53) {
    // Entries not written below stay zero. Entries 28 and 29 rely on this: with 0x26 and 0xEC they
    // form the codeword of address 8.
    std::array<int, 56> block{};
    for (int e = 0; e < 10; ++e) block[e] = head[e];
    const int codes[5] = {0x01, 0x68, 0x68, 0x51, 0x02};
    for (int e = 0; e < 5; ++e) block[11 + e] = codes[e];
    block[30] = 0x26;
    block[31] = 0xEC;
    // Twenty entries of 0xFF are five clear addresses of four entries.
    for (int e = 32; e < 52; ++e) block[e] = 0xFF;
    block[53] = entry53;
    block[55] = 0x0F;
    return block;
}

void expect_decoded(const std::vector<DecodedOption>& options) {
    for (const DecodedOption& o : options) EXPECT_EQ(o.decode(), o.index) << o.name;
}
