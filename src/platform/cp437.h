// Code page 437, the character set of the console cells, and Unicode.
#pragma once

#include <cstdint>

namespace cp437 {

// The Unicode character drawn for a cell byte. Code 0 is a blank cell (a
// space); 1 to 31 and 127 are the PC's graphic symbols, not control codes.
char32_t to_unicode(std::uint8_t code);

// The cell byte for a typed Unicode character, or -1 when code page 437 has
// none. ASCII maps to itself (control codes included).
int from_unicode(char32_t ch);

}  // namespace cp437
