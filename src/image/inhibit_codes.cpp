// Receive-inhibition codes, one byte each in entries 11 to 15.
#include "image/inhibit_codes.h"

#include "image/pager_image.h"

#include <algorithm>
#include <cstdio>

namespace {

// A refused code leaves the entry as it was, so that no code out of its
// range ever reaches a pager.
int store_code(int entry, int lowest, int highest, int d) {
    if (d < lowest || d > highest) return -1;
    rom[entry] = d;
    return d + 1;
}

}  // namespace

int soh(int d) { return store_code(11, 0, 31, d); }
int hed(int d) { return store_code(12, 32, 127, d); }
int inh(int d) { return store_code(13, 32, 127, d); }
int can(int d) { return store_code(14, 32, 127, d); }
int stx(int d) { return store_code(15, 0, 31, d); }

int code_value(const char* text) {
    if (text == nullptr) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Saturates instead of overflowing: any long digit run is out of range anyway.
    int value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = std::min(value * 10 + (*text - '0'), 100000);
    return negative ? -value : value;
}

void codes_from_memory() {
    const auto show = [](CodeText& text, int entry) {
        std::snprintf(text.data(), text.size(), "%-3d", rom[entry] & 0xFF);
    };
    show(soh_code, 11);
    show(hed_code, 12);
    show(inh_code, 13);
    show(can_code, 14);
    show(stx_code, 15);
}
