// The serial line to the cradle as the protocol sees it: one byte out, one
// byte in, hex characters, counted pauses, and the program options that pick
// the device and switch on the protocol trace.
#pragma once

#include <string>

namespace serial {
class Line;
}

// Control characters and reply letters of the protocol.
inline constexpr int STX = 2, ETX = 3, ACK = 6, LF = 10, CR = 13;
inline constexpr int REPLY_I = 'I', REPLY_J = 'J', REPLY_K = 'K';

// The byte XORed onto every record data byte on the line (build setting
// PAGER_LINK_MASK, shared with the pager firmware).
int link_mask();

// How long a receive waits before it yields 0.
inline constexpr unsigned receive_timeout_ms = 1000;

// The device that open_port() opens (program option --port; default /dev/ttyS0).
void link_set_port_path(const std::string& path);
const std::string& link_port_path();

// Opens and configures the port (1200 baud, 7E1, raw). The status word has
// bit 15 (the time-out bit) set when the device cannot be opened or
// configured. Opening again reopens the device.
int open_port();
void close_port();
// Why the last open_port() failed, as a short text ("" after success).
const std::string& port_error();
// With it, when it helps: the serial ports the machine has ("serial ports
// found: /dev/ttyUSB0"); empty otherwise.
const std::string& port_hint();

// Puts another line in place of the device (tests); nullptr goes back to the
// device. Not owned.
void link_use_line(serial::Line* line);

// Sends the low 8 bits of data; returns once the byte has left the driver.
// The result is a status word no caller needs (bit 15: the line is dead).
int auxout(int data);
// The next received byte 0..255, or 0 when none arrives in time.
int auxin();
// Drops what arrived unasked (the rest of an answer after a failed record),
// so the next exchange starts in step; called before STX and command letters.
void discard_stale_input();

// Sends the low 8 bits of d as two upper-case hex characters, high nibble first.
void hexconv(int d);
// "0".."9" -> 0..9, "A".."F" -> 10..15, any other character -> its code - 48.
int decconv(int c);

// A counted pause of the protocol (1,000, 20,000 or 50,000 counts), as a
// timed sleep of pause_us_per_count microseconds per count.
inline constexpr double pause_us_per_count = 1.0;
void pause_counts(long counts);
// Scales every counted pause (1.0 = as given, 0 = none); the millisecond
// waits of the protocol stay as they are.
void link_set_pause_scale(double factor);

// Protocol trace (program option --trace FILE): every byte both ways, time
// stamped, one per line. Off until opened; false when the file cannot be
// written. It names the pager's traffic: the file is the user's alone, and
// is never opened through a link or over another user's file.
bool trace_open(const std::string& path);
// Why the last trace_open() failed, in words ("a symbolic link", ...).
std::string trace_problem();
void trace_close();
// The next `count` bytes sent are secret (a password): traced as '*'.
void trace_hide_next_sent(int count);
// A free-text note in the trace (the step the protocol is in).
void trace_note(const std::string& text);
