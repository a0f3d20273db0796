// The termios settings the serial port asks of its device, apart from the
// port so that they can be checked: a pseudo-terminal keeps only the speed
// and the raw flags and reads back as 8N1 whatever was asked.
#pragma once

#include <termios.h>

namespace serial {

// Turns `t` (the device's current settings) into 1200 baud, 7 data bits,
// even parity, 1 stop bit, raw: no echo, no line editing, no signals from a
// break or ^C, no flow control of any kind; a receive returns at once.
void make_line_settings(termios& t);

}  // namespace serial
