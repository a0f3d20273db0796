// Cap-code addresses: the six address encoders and decoders, the POCSAG
// codeword generator and the frame byte (entry 0 of the system data block).
// A cap code is 0 for none and 8 to 2097151 when set.
#pragma once

#include <cstdint>

// A decoded cap code at or above this means the address is clear.
inline constexpr std::uint32_t no_address = 4194296;

// The cap codes a pager may be given, and the pager's own test codes inside
// that range, which no pager may be given.
inline constexpr std::uint32_t lowest_cap_code = 8;
inline constexpr std::uint32_t highest_cap_code = 2097151;
inline constexpr std::uint32_t first_test_code = 2018536;
inline constexpr std::uint32_t last_test_code = 2018543;

constexpr bool is_test_code(long long id) { return id >= first_test_code && id <= last_test_code; }
constexpr bool in_cap_code_range(long long id) { return id >= lowest_cap_code && id <= highest_cap_code; }

// Store an address: 2 = cleared (cap code 0), 1 = stored, -1 = out of range,
// -2 = subaddress not 0 to 3 (addresses 3 to 6 only).
int adrs1(std::uint32_t id1);
int adrs2(std::uint32_t id2);
int adrs3(std::uint32_t id3, int ma);
int adrs4(std::uint32_t id4, int ma);
int adrs5(std::uint32_t id5, int ma);
int adrs6(std::uint32_t id6, int ma);

// Cap code of address 1..6, or no_address plus the frame when clear.
std::uint32_t radrs1();
std::uint32_t radrs2();
std::uint32_t radrs3();
std::uint32_t radrs4();
std::uint32_t radrs5();
std::uint32_t radrs6();

// Subaddress of address 3..6: 0 to 3 in wideedit, 1 to 4 in alphaedit.
int rma3();
int rma4();
int rma5();
int rma6();

// POCSAG address codeword (BCH(31,21) check bits and even parity) of a 21-bit
// information word.
std::uint32_t bch(std::uint32_t id);
// Bit b (0 to 31) of d, 0 or 1.
int bit_test(std::uint32_t d, int b);

// Frame of address 1 (grpchk16) and of addresses 2 to 6 (grcmp1) into entry 0;
// both return their argument.
int grpchk16(int grp1);
int grcmp1(int grp2);
