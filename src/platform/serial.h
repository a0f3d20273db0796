// The serial line to the programming cradle: a byte-at-a-time device with a
// bounded receive. `serial::Port` is a real device (or a pseudo-terminal)
// through termios; the link takes any `serial::Line` (link_use_line), so a
// test can put its own in the port's place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace serial {

// What a receive yields when nothing arrives in time (or the line is dead).
inline constexpr int none = -1;

class Line {
public:
    virtual ~Line() = default;
    // Sends one byte and returns once it has left the driver; false when the
    // line is dead.
    virtual bool send(std::uint8_t byte) = 0;
    // One byte 0..255, or `none` after timeout_ms without one. Never spins:
    // a dead line waits out the time-out like a silent one.
    virtual int receive(unsigned timeout_ms) = 0;
    // Drops bytes received but not yet read, and what is still coming in
    // (late replies to an exchange that has already failed).
    virtual void discard_input() {}
};

// Why an open failed (for the message the caller shows).
enum class OpenError { ok, cannot_open, busy, not_a_terminal, cannot_configure };

// A POSIX serial device set to 1200 baud, 7 data bits, even parity, 1 stop
// bit, raw, no flow control. The device is held exclusively (TIOCEXCL and an
// advisory lock, flock) and its former settings come back on close; one that
// another program holds is `busy`.
class Port : public Line {
public:
    Port() = default;
    ~Port() override;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    OpenError open(const std::string& path);
    // The system's reason (errno) when the last open() was `cannot_open`; 0 otherwise.
    int open_errno() const { return open_errno_; }
    void close();
    bool is_open() const { return fd_ >= 0; }

    bool send(std::uint8_t byte) override;
    int receive(unsigned timeout_ms) override;
    void discard_input() override;

    // Modem lines (DTR and RTS raised at open). A pseudo-terminal has none:
    // false means "not available", never an error of the line.
    bool modem_lines_available() const { return modem_lines_; }

private:
    int fd_ = -1;
    int open_errno_ = 0;
    bool modem_lines_ = false;
    bool dead_ = false;
    std::vector<unsigned char> saved_;  // the former termios settings
};

}  // namespace serial
