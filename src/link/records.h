// Records on the line: Intel HEX lines whose data bytes are XORed with the
// link mask, checksum over the bytes as they travel, CR LF.
#pragma once

#include "link/link_result.h"

#include <cstdint>
#include <functional>

// Sends one data record of `count` bytes (their low 8 bits) at `address`,
// then pauses 50,000 counts.
void send_data_record(int address, const int* bytes, int count);
// Sends ":00000001FF" CR LF.
void send_end_record();

// Reads the data record expected at `address` with `count` bytes. Every byte
// is handed to store(i, byte) as it arrives, so a record that fails later
// leaves what came. 1 for a good record, -2 at the first deviation (nothing
// more of the record is read).
using ByteStore = std::function<void(int index, std::uint8_t byte)>;
LinkResult read_data_record(int address, int count, const ByteStore& store);
// Reads the end record; 1 when it matches character by character, else -2.
LinkResult read_end_record();

// Sends a command letter and waits for its acknowledgement; true on ACK.
bool command_acknowledged(int letter);
