#include "register/free_range.h"

#include <gtest/gtest.h>

namespace {

using reg::first_free_start;

TEST(FirstFreeStart, SkipsHeldAndReservedCodesAndStaysInRange) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> blocked;
        int count, step;
        std::uint32_t from, expected;
    };
    const Case cases[] = {
        {"empty register, from the lowest code", {}, 5, 8, 0, 8},
        {"step 1 runs past a held code", {10, 11}, 3, 1, 8, 12},
        {"step 1 fits in a gap", {8, 12}, 3, 1, 8, 9},
        {"step 1 gap too small", {8, 11}, 3, 1, 8, 12},
        {"step 8 keeps the frame of the start", {4000, 4016}, 2, 8, 4000, 4024},
        {"step 8 ignores other frames", {4001, 4009}, 2, 8, 4000, 4000},
        {"codes below the start do not count", {100}, 1, 1, 101, 101},
        {"the reserved test codes, step 1", {}, 4, 1, 2018534, 2018544},
        {"the reserved test codes, step 8", {}, 2, 8, 2018528, 2018544},
        {"the last code fits", {}, 1, 1, 2097151, 2097151},
        {"past the last code", {}, 2, 1, 2097151, 0},
        {"step 8 past the last code", {}, 2, 8, 2097144, 0},
        {"no pagers", {}, 0, 1, 8, 0},
        {"an unknown step", {}, 1, 2, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(first_free_start(c.blocked, c.count, c.step, c.from), c.expected);
    }
}

}  // namespace
