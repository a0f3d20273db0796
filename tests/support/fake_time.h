// A clock for tests, in place of the real one: sleeping only advances
// virtual time, and the time of day is whatever the test sets.
#pragma once

#include <cstdint>

#include "platform/timing.h"

namespace tim {

class FakeTime : public TimeSource {
public:
    void sleep_us(std::uint64_t us) override {
        slept_us += us;
        clock_us += us;
    }
    ClockTime now() override { return time_of_day; }
    std::uint64_t monotonic_us() override { return clock_us; }

    ClockTime time_of_day{};
    std::uint64_t slept_us = 0;
    std::uint64_t clock_us = 0;
};

}  // namespace tim
