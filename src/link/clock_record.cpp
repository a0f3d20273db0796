/*
 * Range-checks a weekday, hour or minute and stores it in timst, which datwt() sends to the pager
 * as one three-byte record.
 */
#include "link/clock_record.h"

#include "image/pager_image.h"

namespace {

// Tens go into the high nibble: 59 becomes 5 * 16 + 9 = 0x59.
int packed_bcd(int d) { return (d / 10) * 16 + d % 10; }

int store_clock_entry(int entry, int value, int stored, int highest) {
    if (value < 0 || value > highest) return -1;
    timst[entry] = stored;
    return value + 1;
}

}  // namespace

int datsty(int d) { return store_clock_entry(0, d, d, 6); }
int datstj(int d) { return store_clock_entry(1, d, packed_bcd(d), 23); }
int datstf(int d) { return store_clock_entry(2, d, packed_bcd(d), 59); }
