#include "platform/serial.h"
#include "platform/serial_termios.h"

#include "platform/display.h"

#include "platform/interrupts.h"
#include "platform/timing.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace serial {

void make_line_settings(termios& t) {
    t.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | IXANY |
                                        PARMRK | INPCK);
    t.c_iflag |= IGNBRK;
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= CS7 | PARENB | CREAD | CLOCAL;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B1200);
    cfsetospeed(&t, B1200);
}

namespace {

using Clock = std::chrono::steady_clock;

// What the protocol cannot do without: the speed and a raw line. A
// pseudo-terminal keeps only these (it reads back as 8N1), and may refuse
// the rest of a tcsetattr with EINVAL although the line is fine.
bool settings_usable(const termios& t) {
    if (cfgetospeed(&t) != B1200) return false;
    if ((t.c_lflag & (ICANON | ECHO | ISIG)) != 0) return false;
    if ((t.c_oflag & OPOST) != 0) return false;
    if ((t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR)) != 0) return false;
    return true;
}

// Waits out the rest of a receive on a line that cannot deliver (hung up,
// closed, failed), so that callers that retry do not spin.
void wait_out(Clock::time_point deadline) {
    const auto left = deadline - Clock::now();
    if (left > Clock::duration::zero())
        tim::sleep_us(
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(left).count()));
}

std::int64_t remaining_us(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<std::int64_t>(left);
}

}  // namespace

Port::~Port() { close(); }

OpenError Port::open(const std::string& path) {
    close();
    // Non-blocking so that a port without carrier cannot hang the open; the
    // waits below use poll().
    open_errno_ = 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EBUSY) return OpenError::busy;
        open_errno_ = errno;
        return OpenError::cannot_open;
    }
    termios original{};
    if (!isatty(fd) || tcgetattr(fd, &original) != 0) {
        ::close(fd);
        return OpenError::not_a_terminal;
    }
    // Held against every other program: TIOCEXCL does not hold against a
    // privileged one, the advisory lock (which serial tools honour) does.
    // The lock comes first, so a line that another program holds is never
    // touched (not even its exclusive flag).
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || (ioctl(fd, TIOCEXCL) != 0 && errno == EBUSY)) {
        ::close(fd);
        return OpenError::busy;
    }
    termios wanted = original;
    make_line_settings(wanted);
    const int set_rc = tcsetattr(fd, TCSANOW, &wanted);
    termios now{};
    // Check what took rather than the call's verdict (see settings_usable).
    if ((set_rc != 0 && errno != EINVAL) || tcgetattr(fd, &now) != 0 || !settings_usable(now)) {
        tcsetattr(fd, TCSANOW, &original);
        ioctl(fd, TIOCNXCL);
        ::close(fd);
        return OpenError::cannot_configure;
    }
    fd_ = fd;
    dead_ = false;
    saved_.assign(reinterpret_cast<const unsigned char*>(&original),
                  reinterpret_cast<const unsigned char*>(&original) + sizeof original);
    // Power the cradle through DTR and RTS where the device has modem lines.
    int lines = TIOCM_DTR | TIOCM_RTS;
    modem_lines_ = ioctl(fd, TIOCMBIS, &lines) == 0;
    tcflush(fd, TCIOFLUSH);
    return OpenError::ok;
}

void Port::close() {
    if (fd_ < 0) return;
    if (saved_.size() == sizeof(termios)) {
        termios original{};
        std::memcpy(&original, saved_.data(), sizeof original);
        tcsetattr(fd_, TCSANOW, &original);
    }
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    saved_.clear();
    modem_lines_ = false;
}

bool Port::send(std::uint8_t byte) {
    if (fd_ < 0 || dead_) return false;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    for (;;) {
        const ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) break;
        if (n < 0 && errno == EINTR) {
            intr::check();
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && remaining_us(deadline) > 0) {
            intr::wait_for(fd_, POLLOUT, remaining_us(deadline));
            continue;
        }
        // Failed, or full for two seconds although nothing holds the line
        // back: the other side is gone. Later sends fail at once instead of
        // stalling a whole record; opening the port again starts afresh.
        dead_ = true;
        return false;
    }
    // The byte has left the driver before any pause of the caller starts.
    while (tcdrain(fd_) != 0 && errno == EINTR) intr::check();
    return true;
}

// Waits until the other side has stopped sending (a pager still sending the
// rest of an answer) and drops all of it; bounded, so that a babbling line
// cannot hold the program.
void Port::discard_input() {
    if (fd_ < 0 || dead_) return;
    // A pager in the middle of an answer sends a character every 8.3 ms at
    // 1200 baud: a line silent for a little longer than that has nothing
    // more on the way. Once stale bytes did arrive, wait for a longer quiet,
    // since the rest of that answer may follow.
    constexpr int idle_ms = 12;
    constexpr int quiet_ms = 30;  // more than three characters at 1200 baud
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    tcflush(fd_, TCIFLUSH);
    for (int window = idle_ms; remaining_us(deadline) > 0; window = quiet_ms) {
        if ((intr::wait_for(fd_, POLLIN, std::int64_t{window} * 1000) & POLLIN) == 0) return;
        unsigned char junk[64];
        if (::read(fd_, junk, sizeof junk) <= 0) return;
    }
}

int Port::receive(unsigned timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    if (fd_ < 0 || dead_) {
        display::present();
        wait_out(deadline);
        return none;
    }
    // Waiting on the pager is a wait like any other: the user sees the
    // progress lines drawn so far. Only changed cells are painted, and
    // nothing when a byte is already there.
    if (pollfd ready{fd_, POLLIN, 0}; ::poll(&ready, 1, 0) == 0) display::present();
    for (;;) {
        const int ready = intr::wait_for(fd_, POLLIN, remaining_us(deadline));
        if ((ready & POLLIN) != 0) {
            unsigned char byte = 0;
            const ssize_t n = ::read(fd_, &byte, 1);
            if (n == 1) return byte;
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            break;  // end of file or EIO: the other side has gone
        }
        if ((ready & (POLLHUP | POLLERR | POLLNVAL)) != 0) break;
        if (remaining_us(deadline) == 0) return none;
    }
    // A hung-up or failed line reads as silence, at the pace of a silent one.
    wait_out(deadline);
    return none;
}

}  // namespace serial
