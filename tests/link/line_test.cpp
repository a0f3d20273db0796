// Hex characters, the receive time-out, the clock record and the trace.
#include "link/clock_record.h"
#include "link/entry.h"
#include "link_fixture.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Checks the small pieces under the protocol: hex digits out and in, a receive that times out, the
// clock entries, a port that cannot be opened and the trace. Most tests use the fixture's scripted
// line, which counts time-outs and keeps what was sent; the port test detaches it to reach the
// real path.
TEST_F(LinkTest, HexconvSendsTheLowByteAsTwoUpperCaseDigits) {
    struct Case {
        int value;
        const char* sent;
    };
    for (const Case c : {Case{0x1AB, "AB"}, Case{256, "00"}, Case{5, "05"}, Case{0xFF, "FF"}}) {
        line.sent.clear();
        hexconv(c.value);
        EXPECT_EQ(line.sent_text(), c.sent) << c.value;
    }
}

// Only the low byte counts, and only 'A' and above up to the upper-case digits lose 55; the other
// characters shown lose 48. So 'C' is 67 - 55 = 12, but 'c' is 99 - 48 = 51, which is no hex digit
// value.
TEST_F(LinkTest, DecconvTakesOnlyUpperCaseHexDigits) {
    struct Case {
        int ch;
        int value;
    };
    for (const Case c : {Case{'7', 7}, Case{'C', 12}, Case{'F', 15}, Case{'c', 51}, Case{':', 10},
                         Case{0, -48}, Case{'a', 49}, Case{0x100 + 'B', 11}})
        EXPECT_EQ(decconv(c.ch), c.value) << c.ch;
}

TEST_F(LinkTest, ReceiveTimeOutMatchesNoProtocolCharacter) {
    const int got = auxin();
    EXPECT_EQ(got, 0);
    EXPECT_NE(got, ACK);
    EXPECT_NE(got, ':');
    EXPECT_EQ(line.timeouts, 1U);
}

// Success returns the value plus one, so 0 differs from the refusal, -1. Minute 59 is stored as
// 0x59, and a refused value leaves the 0xFF of the reset image.
TEST_F(LinkTest, ClockRoutinesStorePackedBcdAndRefuseOutOfRange) {
    struct Case {
        int (*fn)(int);
        int value;
        int result;
        int entry;
        int stored;
    };
    const Case cases[] = {
        {datsty, 6, 7, 0, 6},      {datsty, 0, 1, 0, 0},      {datsty, 7, -1, 0, 0xFF},
        {datstj, 23, 24, 1, 0x23}, {datstj, 24, -1, 1, 0xFF}, {datstj, 9, 10, 1, 0x09},
        {datstf, 59, 60, 2, 0x59}, {datstf, 60, -1, 2, 0xFF}, {datstf, -1, -1, 2, 0xFF},
    };
    for (const Case& c : cases) {
        reset_pager_image();
        EXPECT_EQ(c.fn(c.value), c.result) << c.value;
        EXPECT_EQ(timst[c.entry], c.stored) << c.value;
    }
}

TEST_F(LinkTest, OpenPortOnAMissingDeviceSetsTheTimeOutBit) {
    link_use_line(nullptr);
    link_set_port_path("/nonexistent/cradle");
    EXPECT_NE(open_port() & 0x8000, 0);
    EXPECT_NE(port_error(), "");
    // Without a port the line reads as silence and never crashes.
    EXPECT_EQ(auxin(), 0);
    EXPECT_NE(auxout('A') & 0x8000, 0);
    // The path is kept outside the fixture and would otherwise carry over into later tests.
    link_set_port_path("/dev/ttyS0");
}

TEST_F(LinkTest, TraceShowsBothDirectionsAndHidesPasswordBytes) {
    const std::string path = ::testing::TempDir() + "link_trace_" + std::to_string(::getpid()) + ".txt";
    ASSERT_TRUE(trace_open(path));
    tlp1 = {'S', 'E', 'C', 'R'};
    line.reply_byte(ACK);
    tpasst();
    auxin();
    auxin();  // a time-out
    trace_close();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string t = text.str();
    std::remove(path.c_str());
    EXPECT_NE(t.find("-> 02  STX"), std::string::npos) << t;
    EXPECT_NE(t.find("-> **  *"), std::string::npos) << t;
    EXPECT_NE(t.find("-> 03  ETX"), std::string::npos) << t;
    EXPECT_NE(t.find("<- 06  ACK"), std::string::npos) << t;
    EXPECT_NE(t.find("<- (nothing"), std::string::npos) << t;
    // The password must not show as characters or as hex; 53 and 45 are the codes of 'S' and 'E'.
    for (const char* secret : {"'S'", "'E'", "'C'", "'R'", " 53 ", " 45 "})
        EXPECT_EQ(t.find(secret), std::string::npos) << secret << "\n" << t;
}

TEST_F(LinkTest, TraceThatCannotBeWrittenIsReported) {
    EXPECT_FALSE(trace_open("/nonexistent/dir/trace.txt"));
    auxout('A');  // tracing stays off, the line works
    EXPECT_EQ(line.sent_text(), "A");
}

}  // namespace
