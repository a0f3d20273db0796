/*
 * Sends sleeps and clock readings through one replaceable time source, which starts out as the
 * real clock. The real sleep is built on the interruptible wait, so a pause also notices signals.
 * The source pointer is shared by the whole program and is not owned, so an installed source must
 * outlive its use.
 */
#include "platform/timing.h"

#include "platform/display.h"
#include "platform/interrupts.h"

#include <chrono>
#include <ctime>

namespace tim {
namespace {

class RealTime : public TimeSource {
public:
    // A request to end (a signal, the terminal gone) cuts the sleep short;
    // anything else only resumes it for the rest of the time.
    void sleep_us(std::uint64_t us) override {
        const std::uint64_t until = monotonic_us() + us;
        // The rest is worked out afresh from the monotonic clock on each pass, so an early wake-up
        // neither shortens nor lengthens the whole sleep.
        for (std::uint64_t at = monotonic_us(); at < until; at = monotonic_us())
            intr::wait_for(-1, 0, static_cast<std::int64_t>(until - at));
        // Reached even when us is 0 and the loop never waited.
        intr::check();
    }
    ClockTime now() override {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        return ClockTime{local.tm_hour, local.tm_min, local.tm_sec, local.tm_wday};
    }
    std::uint64_t monotonic_us() override {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(
            duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

RealTime real_time;
TimeSource* source = &real_time;

}  // namespace

void set_time_source(TimeSource* s) { source = s != nullptr ? s : &real_time; }

void delay_ms(unsigned ms) {
    display::present();
    source->sleep_us(static_cast<std::uint64_t>(ms) * 1000U);
}

void sleep_us(std::uint64_t us) { source->sleep_us(us); }
ClockTime now() { return source->now(); }
std::uint64_t monotonic_us() { return source->monotonic_us(); }

// Reads the system clock directly, so an installed time source does not affect it.
std::string utc_stamp() {
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    char text[32] = "";
    if (gmtime_r(&t, &utc) != nullptr) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace tim
