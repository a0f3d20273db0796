// The clock record timst: weekday code, hours and minutes (packed BCD).
// Each routine returns its value plus 1, or -1 (entry untouched) when the
// value is out of range.
#pragma once

int datsty(int d);  // weekday code 0..6 (0 = Monday) into entry 0
int datstj(int d);  // hours 0..23 into entry 1
int datstf(int d);  // minutes 0..59 into entry 2
