// What the alpha family's link does differently: its model bytes, its extra
// pauses, its wait after the message memory and its entry-52 constant.
#include "image/pager_image.h"
#include "link/entry.h"
#include "link/write_protocol.h"
#include "link_fixture.h"
#include "support/scripted_line.h"

namespace {

// Runs the link routines against a scripted line and a fake clock, so replies and pauses are
// checked exactly and without real waiting. Replies are either queued beforehand or given by a
// responder, which runs for a sent byte and can note the time. entry goes STX, ACK, 'A', model
// byte, echo; a refused model ends it before the echo.
TEST_F(LinkTest, AlphaAcceptsModelsBAndEAndRefusesOthersWithMinusTwo) {
    for (const int m : {98, 101}) {
        line = serial::ScriptedLine{};
        line.reply_byte(ACK).reply_byte(m).reply_byte(ACK);
        EXPECT_EQ(entry(), 1);
        EXPECT_EQ(line.sent.back(), m);
    }
    for (const int m : {97, 100, 0}) {
        line = serial::ScriptedLine{};
        line.reply_byte(ACK).reply_byte(m);
        EXPECT_EQ(entry(), -2) << m;
    }
    EXPECT_EQ(pajid, 0);  // the alpha program does not keep the byte
}

TEST_F(LinkTest, AlphaSystemWriteConstantsOnAnAllZeroImage) {
    rom.fill(0);
    line.reply_byte(ACK).reply_byte(ACK);
    EXPECT_EQ(sysfwt(), 1);
    EXPECT_EQ(rom[52], 0);
    EXPECT_EQ(rom[53], 0x22);
    EXPECT_EQ(rom[55], 0xDE);
}

TEST_F(LinkTest, AlphaPausesBeforeTheEchoAndBeforeAPasswordFrame) {
    std::uint64_t ack_at = 0, echo_at = 0, stx_at = 0;
    bool entered = false;
    line.responder = [&](std::uint8_t b, serial::ScriptedLine& l) {
        // Only entry's STX is answered. The later one comes from tpasst, and just its time is
        // needed.
        if (b == STX && !entered)
            l.reply_byte(ACK), ack_at = clock.clock_us, entered = true;
        else if (b == STX)
            stx_at = clock.clock_us;
        if (b == 'A') l.reply_byte(98);
        if (b == 98) l.reply_byte('J'), echo_at = clock.clock_us;
    };
    EXPECT_EQ(entry(), 2);
    EXPECT_EQ(echo_at - ack_at, 40000U);
    tpasst();
    EXPECT_EQ(stx_at - echo_at, 20000U);
}

TEST_F(LinkTest, AlphaWaitsASecondAfterTheMessageMemory) {
    std::uint64_t end_sent_at = 0;
    line.reply_byte(ACK).reply_byte(ACK);
    line.responder = [&](std::uint8_t b, serial::ScriptedLine&) {
        // Records end in LF, so after the last one this holds the time at which the end record was
        // finished.
        if (b == LF) end_sent_at = clock.clock_us;
    };
    EXPECT_EQ(frwrwt(), 1);
    EXPECT_EQ(clock.clock_us - end_sent_at, 1000000U);
}

}  // namespace
