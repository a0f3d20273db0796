// The serial device on a real pseudo-terminal: it must work although a pty
// keeps only the speed and the raw flags, and a vanished other side must read
// as silence.
#include "platform/display.h"
#include "platform/serial.h"
#include "platform/serial_termios.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct Pty {
    int master = -1;
    std::string slave;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = ptsname(master);
    }
    ~Pty() { close_master(); }
    void close_master() {
        if (master >= 0) ::close(master);
        master = -1;
    }
    int read_byte() {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 2000) != 1) return -1;
        unsigned char b = 0;
        return ::read(master, &b, 1) == 1 ? b : -1;
    }
};

// What the port asks of its device, whatever the device was set to before:
// a pty reads back as 8N1 whatever is asked, so the request itself is checked.
TEST(SerialPort, AsksFor1200Baud7DataBitsEvenParityOneStopBitRaw) {
    termios cooked{};  // a terminal's usual settings: 9600 8O2 with echo and flow control
    cooked.c_iflag = BRKINT | ICRNL | IXON | IXOFF | INPCK | ISTRIP;
    cooked.c_oflag = OPOST | ONLCR;
    cooked.c_lflag = ECHO | ICANON | ISIG | IEXTEN;
    cooked.c_cflag = CS8 | PARENB | PARODD | CSTOPB | CRTSCTS;
    cooked.c_cc[VMIN] = 1;
    cfsetispeed(&cooked, B9600);
    cfsetospeed(&cooked, B9600);
    termios all_set{};
    std::memset(&all_set, 0xFF, sizeof all_set);
    cfsetispeed(&all_set, B9600);
    cfsetospeed(&all_set, B9600);

    for (const termios& before : {termios{}, cooked, all_set}) {
        termios t = before;
        serial::make_line_settings(t);
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS7)) << "7 data bits";
        EXPECT_NE(t.c_cflag & PARENB, 0u) << "parity on";
        EXPECT_EQ(t.c_cflag & PARODD, 0u) << "even parity";
        EXPECT_EQ(t.c_cflag & CSTOPB, 0u) << "1 stop bit";
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u) << "no hardware flow control";
        EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
        EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B1200));
        EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B1200));
        EXPECT_EQ(t.c_iflag &
                      (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | INPCK | PARMRK | BRKINT),
                  0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
        EXPECT_EQ(t.c_cc[VMIN], 0);
        EXPECT_EQ(t.c_cc[VTIME], 0);
    }
}

TEST(SerialPort, OpensAPtyAndMovesBytesBothWays) {
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    serial::Port port;
    ASSERT_EQ(port.open(pty.slave), serial::OpenError::ok);
    EXPECT_FALSE(port.modem_lines_available());  // a pty has none; not an error
    EXPECT_TRUE(port.send(0x41));
    EXPECT_EQ(pty.read_byte(), 0x41);
    const unsigned char reply[] = {0x06, 0xFF, 0x0D};
    ASSERT_EQ(::write(pty.master, reply, 3), 3);
    EXPECT_EQ(port.receive(1000), 0x06);
    EXPECT_EQ(port.receive(1000), 0xFF);  // eight bits pass, CR is not translated
    EXPECT_EQ(port.receive(1000), 0x0D);
    EXPECT_EQ(port.receive(50), serial::none);
}

// The screen is shown while the program waits on the pager, so progress
// lines do not wait for the next key; a byte already there costs no paint.
TEST(SerialPort, WaitingForTheOtherSideShowsTheScreen) {
    struct CountingDisplay : display::Display {
        int shown = 0;
        void present() override { ++shown; }
    } counting;
    display::set_display(&counting);
    Pty pty;
    serial::Port port;
    ASSERT_EQ(port.open(pty.slave), serial::OpenError::ok);
    const unsigned char ack = 0x06;
    ASSERT_EQ(::write(pty.master, &ack, 1), 1);
    usleep(200000);  // let the byte cross the pty before the receive looks
    EXPECT_EQ(port.receive(1000), 0x06);
    EXPECT_EQ(counting.shown, 0);
    EXPECT_EQ(port.receive(30), serial::none);
    EXPECT_EQ(counting.shown, 1);
    display::set_display(nullptr);
}

TEST(SerialPort, SecondOpenOfTheSameLineStillWorks) {
    Pty pty;
    serial::Port port;
    ASSERT_EQ(port.open(pty.slave), serial::OpenError::ok);
    port.close();
    ASSERT_EQ(port.open(pty.slave), serial::OpenError::ok);
    EXPECT_TRUE(port.send('x'));
    EXPECT_EQ(pty.read_byte(), 'x');
}

TEST(SerialPort, CloseGivesBackTheFormerSettings) {
    Pty pty;
    const int watcher = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(watcher, 0);
    termios before{};
    tcgetattr(watcher, &before);
    ASSERT_NE(before.c_lflag & ICANON, 0U);
    {
        serial::Port port;
        ASSERT_EQ(port.open(pty.slave), serial::OpenError::ok);
        termios during{};
        tcgetattr(watcher, &during);
        EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0U);
        EXPECT_EQ(cfgetospeed(&during), static_cast<speed_t>(B1200));
    }
    termios after{};
    tcgetattr(watcher, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    ::close(watcher);
}

TEST(SerialPort, VanishedOtherSideReadsAsSilence) {
    Pty pty;
    serial::Port port;
    ASSERT_EQ(port.open(pty.slave), serial::OpenError::ok);
    pty.close_master();
    EXPECT_EQ(port.receive(100), serial::none);
    EXPECT_EQ(port.receive(100), serial::none);
    port.send('A');  // may fail; must not crash or block
}

TEST(SerialPort, PathsThatAreNoSerialLine) {
    serial::Port port;
    EXPECT_EQ(port.open("/nonexistent/tty"), serial::OpenError::cannot_open);
    EXPECT_EQ(port.open("/dev/null"), serial::OpenError::not_a_terminal);
    EXPECT_FALSE(port.is_open());
    EXPECT_EQ(port.receive(10), serial::none);
    EXPECT_FALSE(port.send('A'));
}

TEST(SerialPort, HeldExclusively) {
    if (geteuid() == 0) GTEST_SKIP() << "root may open an exclusive line";
    Pty pty;
    serial::Port first, second;
    ASSERT_EQ(first.open(pty.slave), serial::OpenError::ok);
    EXPECT_EQ(second.open(pty.slave), serial::OpenError::busy);
}

// The advisory lock holds against every program, root's too: a line another
// program has locked is refused and left as that program set it, and a line
// this program holds shows as locked to every other.
TEST(SerialPort, HeldAgainstEveryOtherProgramByALock) {
    Pty pty;
    const int other = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    termios others{};
    ASSERT_EQ(tcgetattr(other, &others), 0);
    ASSERT_NE(others.c_lflag & ICANON, 0U);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    serial::Port port;
    EXPECT_EQ(port.open(pty.slave), serial::OpenError::busy);
    EXPECT_FALSE(port.is_open());
    termios after{};
    tcgetattr(other, &after);
    EXPECT_NE(after.c_lflag & ICANON, 0U);  // untouched
    ASSERT_EQ(flock(other, LOCK_UN), 0);

    ASSERT_EQ(port.open(pty.slave), serial::OpenError::ok);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    serial::Port second;
    EXPECT_EQ(second.open(pty.slave), serial::OpenError::busy);
    EXPECT_TRUE(port.send('x'));  // the holder's line still works
    EXPECT_EQ(pty.read_byte(), 'x');
    port.close();
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

}  // namespace
