#include "link/records.h"

#include "link/serial_line.h"

#include <cstdio>

namespace {

constexpr long record_pause = 50000;
constexpr long command_pause = 1000;
constexpr char end_record[] = ":00000001FF\r\n";

// The header characters of a data record: ":", count, address, type "00".
void format_header(int address, int count, char (&out)[10]) {
    std::snprintf(out, sizeof out, ":%02X%04X00", count & 0xFF, address & 0xFFFF);
}

}  // namespace

void send_data_record(int address, const int* bytes, int count) {
    char header[10];
    format_header(address, count, header);
    for (int i = 0; i < 9; ++i) auxout(header[i]);
    const int mask = link_mask();
    int sum = count + ((address >> 8) & 0xFF) + (address & 0xFF);
    for (int i = 0; i < count; ++i) {
        const int masked = (bytes[i] ^ mask) & 0xFF;
        hexconv(masked);
        sum += masked;
    }
    hexconv(256 - (sum & 0xFF));  // 256 goes out as "00"
    auxout(CR);
    auxout(LF);
    pause_counts(record_pause);
}

void send_end_record() {
    for (const char* c = end_record; *c != '\0'; ++c) auxout(*c);
}

LinkResult read_data_record(int address, int count, const ByteStore& store) {
    char header[10];
    format_header(address, count, header);
    for (int i = 0; i < 9; ++i)
        if (auxin() != header[i]) return link_read_write_error;
    const int mask = link_mask();
    int sum = count + ((address >> 8) & 0xFF) + (address & 0xFF);
    for (int i = 0; i < count; ++i) {
        // A time-out (0) is never part of a record: the line has gone quiet,
        // and waiting out every remaining character would take minutes.
        const int c1 = auxin();
        if (c1 == 0) return link_read_write_error;
        const int c2 = auxin();
        if (c2 == 0) return link_read_write_error;
        const int high = decconv(c1) ^ (mask >> 4);
        const int low = decconv(c2) ^ (mask & 15);
        // A character that is no hex digit decodes out of range; keep the
        // entry a byte value all the same (the checksum fails the record).
        const auto byte = static_cast<std::uint8_t>((high * 16 + low) & 0xFF);
        store(i, byte);
        sum = (sum + (byte ^ mask)) & 0xFF;
    }
    const int c1 = auxin();
    if (c1 == 0) return link_read_write_error;
    const int checksum = (16 * decconv(c1) + decconv(auxin())) & 0xFF;
    if (((256 - sum) & 0xFF) != checksum) return link_read_write_error;
    if (auxin() != CR) return link_read_write_error;
    if (auxin() != LF) return link_read_write_error;
    return link_passed;
}

LinkResult read_end_record() {
    for (const char* c = end_record; *c != '\0'; ++c)
        if (auxin() != *c) return link_read_write_error;
    return link_passed;
}

bool command_acknowledged(int letter) {
    discard_stale_input();
    auxout(letter);
    pause_counts(command_pause);
    return auxin() == ACK;
}
