// Where a batch may start: the arithmetic of free cap-code ranges, apart
// from where the held codes come from.
#pragma once

#include <cstdint>
#include <vector>

namespace reg {

// The first start s = from + k * step (k >= 0) such that the batch
// s, s + step, ..., s + (count - 1) * step lies within 8..2097151 and holds
// no code of `blocked` (ascending) and no reserved test code; 0 when there is
// none or count is below 1 or step is not 1 or 8.
std::uint32_t first_free_start(const std::vector<std::uint32_t>& blocked, int count, int step,
                               std::uint32_t from);

}  // namespace reg
