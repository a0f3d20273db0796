#include "link/write_protocol.h"

#include "image/pager_image.h"
#include "link/entry.h"
#include "link/link_family.h"
#include "link/records.h"
#include "link/serial_line.h"
#include "platform/timing.h"

#include <array>

namespace {

constexpr long family_pause = 20000;

void family_pause_if_any() {
    if (link_family().extra_pauses) pause_counts(family_pause);
}

LinkResult final_reply() { return auxin() == ACK ? link_passed : link_read_write_error; }

void send_wire_record(int address, const WireText& text) {
    std::array<int, 16> bytes{};
    // Widened to int because send_data_record() takes int entries, the form in which rom and timst
    // are passed.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = text[i];
    send_data_record(address, bytes.data(), 16);
}

}  // namespace

// The write-time constants: entry 52, entry 53's low seven bits, and the
// image checksum in entry 55 (all 56 entries then add up to 0 modulo 256).
void fix_system_entries() {
    rom[52] = link_family().system_entry52;
    // Bit 7 comes from the image: an entry of 0x80 becomes 0xA2, one of 0 becomes 0x22.
    rom[53] = (rom[53] & 0x80) | 0x22;
    int sum = 0;
    for (int i = 0; i < 55; ++i) sum += rom[i];
    // A sum of 0x1234 has the low byte 0x34, so the entry becomes 0xCC. The outer mask turns 256
    // into 0 when the low byte is 0.
    rom[55] = (256 - (sum & 0xFF)) & 0xFF;
}

LinkResult tpaswt() {
    trace_note("new password");
    if (!command_acknowledged('B')) return link_not_acknowledged;
    tpasst();
    if (auxin() != REPLY_J) return link_read_write_error;
    tpasst();
    return final_reply();
}

LinkResult sysfwt() {
    trace_note("write system data");
    if (!command_acknowledged('E')) return link_not_acknowledged;
    fix_system_entries();
    family_pause_if_any();
    for (int r = 0; r < 4; ++r) {
        const int first = 16 * r;
        send_data_record(first, rom.data() + first, r < 3 ? 16 : 8);
    }
    send_end_record();
    return final_reply();
}

LinkResult frwrwt() {
    trace_note("write message memory");
    if (!command_acknowledged('G')) return link_not_acknowledged;
    family_pause_if_any();
    send_wire_record(0x0040, stp01);
    for (int n = 1; n <= 4; ++n) send_wire_record(0x0040 + 16 * n, preset_wire(n));
    return frwrwt2();
}

LinkResult frwrwt2() {
    for (int n = 5; n <= 10; ++n) send_wire_record(0x0040 + 16 * n, preset_wire(n));
    send_wire_record(0x00F0, func011);
    send_end_record();
    if (const unsigned ms = link_family().message_end_wait_ms; ms > 0) tim::delay_ms(ms);
    return final_reply();
}

LinkResult datwt() {
    trace_note("write clock record");
    if (!command_acknowledged('E')) return link_not_acknowledged;
    family_pause_if_any();
    send_data_record(0xF000, timst.data(), 3);
    send_end_record();
    return final_reply();
}
