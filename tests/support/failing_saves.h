// Screen saves that fail as if the heap were exhausted, for the pop-ups'
// fallbacks.
#pragma once

#include <cstddef>
#include <new>

#include "tui/text_windows.h"

namespace test_support {

inline int saves_to_fail = 0;

inline unsigned char* failing_save_buffer(std::size_t size) {
    if (saves_to_fail > 0) {
        --saves_to_fail;
        return nullptr;
    }
    return new (std::nothrow) unsigned char[size];
}

}  // namespace test_support

// Makes the next `count` screen saves fail (0 turns it off and gives the
// saves back to the heap).
inline void fail_next_saves(int count) {
    test_support::saves_to_fail = count < 0 ? 0 : count;
    set_save_buffer_source(test_support::saves_to_fail > 0 ? test_support::failing_save_buffer : nullptr);
}
