// Delays, the counted pauses of the protocol, and the PC clock.
// Nothing spins: every wait is a sleep. A test installs its own time source.
#pragma once

#include <cstdint>
#include <string>

namespace tim {

struct ClockTime {
    int hour = 0, minute = 0, second = 0;
    int weekday = 0;  // 0 = Sunday ... 6 = Saturday
};

class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual void sleep_us(std::uint64_t us) = 0;
    virtual ClockTime now() = 0;  // local time of day and weekday
    virtual std::uint64_t monotonic_us() = 0;
};

// Installs a time source (not owned); nullptr returns to the real clock.
void set_time_source(TimeSource* source);

void delay_ms(unsigned ms);       // paints the screen first, then sleeps
void sleep_us(std::uint64_t us);  // a bare sleep (protocol pauses)
ClockTime now();
// The date and time of the real clock in UTC as "YYYYMMDD-HHMMSS" (for file
// names that sort by time and mean the same in every time zone).
std::string utc_stamp();
std::uint64_t monotonic_us();

}  // namespace tim
