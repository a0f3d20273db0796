#include "workflow/address_advance.h"

#include "image/addresses.h"

std::uint16_t normalize_marks(std::uint16_t repeat_bits) {
    const bool first = (repeat_bits & 0x01) != 0;
    const bool second = (repeat_bits & 0x02) != 0;
    if (first && second) return 0x3F;
    if (second) return 0x3E;  // addresses 3 to 6 follow address 2
    if (first) return 0x01;
    return 0;
}

std::int32_t address_step(const pgm_info* pinfo, int slot) {
    if (pinfo->ids[slot] == 0) return 0;  // an empty slot stays empty
    const bool marked = ((pinfo->repeat_bits >> slot) & 1) != 0;
    if (pinfo->inc_value == 1) return marked ? 0 : 1;  // with step 1 a mark means "repeat"
    return marked ? pinfo->inc_value : 0;
}

int increment_addrs(int /*eighth*/, pgm_info* pinfo) {
    for (int i = 0; i < 6; ++i) pinfo->ids[i] += address_step(pinfo, i);
    return 1;
}

int first_unusable_address(const pgm_info* pinfo) {
    for (int i = 0; i < 6; ++i) {
        const std::int32_t id = pinfo->ids[i];
        if (id == 0) continue;
        if (!in_cap_code_range(id) || is_test_code(id)) return i;
    }
    return -1;
}
