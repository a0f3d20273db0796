// The protocol trace: what the line routines report to it.
#pragma once

#include <cstdint>

void trace_sent(std::uint8_t byte);
void trace_received(int byte);  // serial::none for a time-out
