// Receive-inhibition codes: one byte each in entries 11 to 15. SOH and STX
// take 0 to 31, HED, INH and CAN 32 to 127; each returns code + 1, or -1 for
// a code out of range, which leaves the entry as it was. The on/off switch
// rcvinh is in options.h.
#pragma once

int soh(int d);
int hed(int d);
int inh(int d);
int can(int d);
int stx(int d);

// The numeric value of a code edit string as the callers pass it on: leading
// blanks skipped, digits up to the first non-digit, no digits give 0.
int code_value(const char* text);

// Sets the five code edit strings to the codes entries 11 to 15 hold, as the
// factory defaults write them (decimal, left-aligned, padded with blanks), so
// that page 14 and a file saved after a pager read show the pager's codes.
void codes_from_memory();
