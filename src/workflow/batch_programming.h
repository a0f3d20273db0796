// Batch programming: the setup questions of a write, the loop over the pagers
// of a batch, and the address advance from one pager to the next.
#pragma once

#include <cstdint>

// The batch settings of one write dialogue.
struct pgm_info {
    std::int16_t num_pgrs = 1;      // number of pagers to program
    std::int16_t inc_value = 1;     // address step: 0, 1 or 8
    std::uint16_t repeat_bits = 0;  // bit i (0..5) marks address i + 1
    std::int32_t ids[6] = {};       // address the next pager gets; 0 = no address
};

// Valid cap codes and the reserved test codes no pager may be given.
inline constexpr std::int32_t min_cap_code = 8;
inline constexpr std::int32_t max_cap_code = 2097151;
inline constexpr std::int32_t first_test_code = 2018536;
inline constexpr std::int32_t last_test_code = 2018543;
// A decoded address at or above this value is an empty slot.
inline constexpr std::uint32_t no_address = 4194296;

// Start values of a dialogue: one pager, step 1, no marks, the six addresses
// of the image (an empty slot becomes 0).
void init_pgm_info(pgm_info* pinfo);

// Marks on addresses 1 and 2 only, spread so that addresses 3 to 6 follow
// address 2: both -> 0x3F, address 2 alone -> 0x3E, address 1 alone -> 0x01.
std::uint16_t normalize_marks(std::uint16_t repeat_bits);

// Advances the ids of pinfo by one pager. `eighth` (a pager counter) has no
// effect. Step 1 adds 1 to unmarked addresses, any other step adds the step to
// marked ones; empty slots (0) never change. Returns 1.
int increment_addrs(int eighth, pgm_info* pinfo);

// The first address of pinfo (0-based slot, or -1 when all are fine) that no
// pager may be given: outside 8..2097151 or one of the reserved test codes.
int first_unusable_address(const pgm_info* pinfo);

// Writes the six ids back into the image through the address encoders.
void store_ids_in_image(const pgm_info* pinfo);

// The setup questions, in the progress window of the write dialogue. Returns
// 1 when the user confirmed the batch, 27 when the user pressed Esc.
// group_psw receives the group password (4 characters padded with blanks, or
// empty) and must hold 5 bytes.
int ask_batch_setup(pgm_info* pinfo, char* group_psw);

// Programs up to num_pgrs pagers one after the other; returns 1. The key that
// ended the batch is left in *last_key when last_key is not null (27 for Esc).
int go_do_programming(pgm_info* pinfo, const char* group_psw, int* last_key = nullptr);
