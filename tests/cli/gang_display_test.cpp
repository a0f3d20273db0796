// A cradle's status line fits the terminal whatever its width, so that the
// block of lines is redrawn in place without a line wrapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/gang_display.h"

namespace {

// Returns nine entries: indexes 0 to 7 are ttyUSB ports, the even ones programming and the odd
// ones failed, all with an overlong reason; index 8 is a long by-id path waiting for a pager.
std::vector<CradleStatus> eight_cradles() {
    std::vector<CradleStatus> cradles;
    for (int i = 0; i < 8; ++i) {
        CradleStatus c;
        c.port = "/dev/ttyUSB" + std::to_string(i);
        c.pager = 100 + i;
        c.address1 = 2000000 + i;
        c.step = "write messages";
        c.steps_done = 3;
        c.steps_total = 7;
        c.state = i % 2 == 0 ? CradleState::programming : CradleState::failed;
        c.why = "refused: Not programmed, not recorded: the register's file is locked by another program";
        c.passed = 12;
        cradles.push_back(c);
    }
    CradleStatus by_id;
    by_id.port = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9K1X2Y3-if00-port0";
    by_id.state = CradleState::waiting;
    cradles.push_back(by_id);
    return cradles;
}

TEST(GangDisplay, EveryStatusLineFitsTheTerminalAndNamesItsCradle) {
    std::vector<CradleStatus> cradles = eight_cradles();
    const GangDisplay display(GangDisplay::Mode::event_lines, cradles);
    for (const std::size_t width : {std::size_t{80}, std::size_t{60}, std::size_t{40}}) {
        for (std::size_t i = 0; i < cradles.size(); ++i) {
            const std::string line = display.status_line(cradles[i], width);
            // The line must stay strictly below the width: at 80 columns, 79 characters at most.
            EXPECT_LT(line.size(), width) << width << ": " << line;
            // For the by-id path at index 8 only the tail, port0, has to survive shortening.
            const std::string name = i < 8 ? "ttyUSB" + std::to_string(i) : "port0";
            EXPECT_NE(line.find(name), std::string::npos) << line;
            EXPECT_EQ(line.find("/dev/"), std::string::npos) << line;
        }
    }
    // Wide enough, nothing is left out.
    const std::string wide = display.status_line(cradles[0], 200);
    // A width of 200 leaves room for all these fields, so a part missing here was not dropped for
    // lack of space.
    for (const char* part :
         {"pager 100", "address 2000000", "write messages", "[", "programming", "12 programmed"})
        EXPECT_NE(wide.find(part), std::string::npos) << part << " in " << wide;
    // At 80 columns the state stays, whatever else goes.
    EXPECT_NE(display.status_line(cradles[0], 80).find("programming"), std::string::npos);
    // Index 8 is the by-id cradle, whose long name must not push its state off the line.
    EXPECT_NE(display.status_line(cradles[8], 80).find("waiting for a pager"), std::string::npos);
}

}  // namespace
