// What the wide-area family's link does differently.
#include "link/entry.h"
#include "link/write_protocol.h"
#include "link_fixture.h"
#include "support/scripted_line.h"

namespace {

TEST_F(LinkTest, WideAcceptsModelsAAndDAndKeepsTheByteInPajid) {
    for (const int m : {97, 100}) {
        // A new line drops whatever the pass before left in the script, so each model starts from
        // its own replies.
        line = serial::ScriptedLine{};
        line.reply_byte(ACK).reply_byte(m).reply_byte(ACK);
        EXPECT_EQ(entry(), 1);
        EXPECT_EQ(pajid, m);
    }
    // pajid still holds 100 from the last pass of the loop above, so both refused models expect
    // 100; this loop has to run second.
    for (const int m : {103, 98}) {
        line = serial::ScriptedLine{};
        line.reply_byte(ACK).reply_byte(m);
        EXPECT_EQ(entry(), -1) << m;
        EXPECT_EQ(pajid, 100) << m;  // a foreign byte does not replace the family
    }
}

TEST_F(LinkTest, WideSystemWriteConstantsOnAnAllZeroImage) {
    rom.fill(0);
    line.reply_byte(ACK).reply_byte(ACK);
    EXPECT_EQ(sysfwt(), 1);
    EXPECT_EQ(rom[52], 198);
    EXPECT_EQ(rom[53], 0x22);
    EXPECT_EQ(rom[55], 0x18);
}

TEST_F(LinkTest, WideEchoesTheModelByteWithoutPause) {
    std::uint64_t ack_at = 0, echo_at = 0;
    // The clock is read as STX and 97 are sent: the one 20000 microsecond pause uses up the whole
    // difference, leaving none before the echo.
    line.responder = [&](std::uint8_t b, serial::ScriptedLine& l) {
        if (b == STX) l.reply_byte(ACK), ack_at = clock.clock_us;
        if (b == 'A') l.reply_byte(97);
        if (b == 97) l.reply_byte(ACK), echo_at = clock.clock_us;
    };
    entry();
    EXPECT_EQ(echo_at - ack_at, 20000U);  // only the pause before "A"
}

}  // namespace
