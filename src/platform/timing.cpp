#include "platform/timing.h"

#include "platform/display.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace tim {
namespace {

class RealTime : public TimeSource {
public:
    void sleep_us(std::uint64_t us) override {
        std::this_thread::sleep_for(std::chrono::microseconds(us));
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

}  // namespace tim
