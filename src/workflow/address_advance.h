// The batch settings and the advance of the addresses from one pager of a
// batch to the next. Plain data and arithmetic; nothing here touches the
// image, the screen or the line (the valid cap codes are image/addresses.h's).
#pragma once

#include <cstdint>

// The batch settings of one write dialogue.
struct pgm_info {
    std::int16_t num_pgrs = 1;      // number of pagers to program
    std::int16_t inc_value = 1;     // address step: 0, 1 or 8
    std::uint16_t repeat_bits = 0;  // bit i (0..5) marks address i + 1
    std::int32_t ids[6] = {};       // address the next pager gets; 0 = no address
};

// Marks on addresses 1 and 2 only, spread so that addresses 3 to 6 follow
// address 2: both -> 0x3F, address 2 alone -> 0x3E, address 1 alone -> 0x01.
std::uint16_t normalize_marks(std::uint16_t repeat_bits);

// What the advance adds to address `slot` (0-based) from one pager to the
// next: the step, or 0 for an address the batch keeps (empty, step 0, or the
// mark says so).
std::int32_t address_step(const pgm_info* pinfo, int slot);

// Advances the ids of pinfo by one pager. `eighth` (a pager counter) has no
// effect. Step 1 adds 1 to unmarked addresses, any other step adds the step to
// marked ones; empty slots (0) never change. Returns 1.
int increment_addrs(int eighth, pgm_info* pinfo);

// The first address of pinfo (0-based slot, or -1 when all are fine) that no
// pager may be given: outside 8..2097151 or one of the reserved test codes.
int first_unusable_address(const pgm_info* pinfo);
