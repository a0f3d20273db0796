#include "register/free_range.h"

#include "image/addresses.h"

#include <algorithm>

namespace reg {

namespace {

// The batch is a run of `count` consecutive positions k on the line of codes
// r + k * step; a blocked code on that line pushes the run past it.
struct Line {
    std::uint32_t residue;
    std::uint32_t step;
    bool on(std::uint32_t code) const { return code >= residue && (code - residue) % step == 0; }
    std::uint64_t position(std::uint32_t code) const { return (code - residue) / step; }
};

std::vector<std::uint32_t> with_test_codes(const std::vector<std::uint32_t>& blocked) {
    std::vector<std::uint32_t> all = blocked;
    for (std::uint32_t code = first_test_code; code <= last_test_code; ++code) all.push_back(code);
    std::sort(all.begin(), all.end());
    return all;
}

}  // namespace

std::uint32_t first_free_start(const std::vector<std::uint32_t>& blocked, int count, int step,
                               std::uint32_t from) {
    if (count < 1 || (step != 1 && step != 8)) return 0;
    const Line line{from % static_cast<std::uint32_t>(step), static_cast<std::uint32_t>(step)};
    std::uint64_t start = line.position(from);
    while (line.residue + start * line.step < lowest_cap_code) ++start;
    for (const std::uint32_t code : with_test_codes(blocked)) {
        if (!line.on(code)) continue;
        const std::uint64_t k = line.position(code);
        if (k < start) continue;
        if (k >= start + static_cast<std::uint64_t>(count)) break;
        start = k + 1;
    }
    const std::uint64_t last = line.residue + (start + static_cast<std::uint64_t>(count) - 1) * line.step;
    if (last > highest_cap_code) return 0;
    return static_cast<std::uint32_t>(line.residue + start * line.step);
}

}  // namespace reg
