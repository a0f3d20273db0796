// A whole configuration file text, for tests of what keeps or moves one.
#pragma once

#include <string>

namespace test_support {

// The 21 lines of a configuration file whose line 15 (the write password)
// is `password`.
inline std::string config_with_password(const std::string& password) {
    std::string text = "4.70 \r\n\r0001000200000000000162012345630000000309999921\r\n";
    text += std::string(58, '1') + "\r\n";
    for (int line = 4; line <= 14; ++line) text += std::string(16, ' ') + "\r\n";
    text += password + "\r\n";
    for (const char* code : {"3  ", "100", "110", "4  ", "90 "}) text += std::string(code) + "\r\n";
    return text + "-1";
}

}  // namespace test_support
