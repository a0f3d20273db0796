/*
 * Reads the pager's system data and message memory into the image, one fixed-size record per call.
 * The routines of a series have to run in number order: the first sends the command letter, and
 * the later ones only receive the record that should come next. A result other than 1 means the
 * series is out of step, so the remaining routines would fail as well.
 */
#include "link/read_protocol.h"

#include "image/pager_image.h"
#include "link/records.h"
#include "link/serial_line.h"

namespace {

int read_system_record(int first, int count) {
    // The index restarts at 0 in each record, so the start is added: byte 3 of the record at 0x20
    // goes to rom[35].
    return read_data_record(first, count, [first](int i, std::uint8_t b) { rom[first + i] = b; });
}

// Message record n (0 = power-on message at 0x0040, 1..10 = preset messages)
// into its wire image; once good, the text also becomes its edit string.
int read_message_record(int n) {
    WireText& wire = n == 0 ? stp01 : preset_wire(n);
    // Messages lie 16 bytes apart: n = 10 gives 0x0040 + 160 = 0x00E0.
    const int rc = read_data_record(0x0040 + 16 * n, 16, [&wire](int i, std::uint8_t b) { wire[i] = b; });
    // On a fault the edit string keeps its old text, though the wire image may already hold some
    // new bytes.
    if (rc != 1) return rc;
    EditText& edit = n == 0 ? pwr01 : preset_edit(n);
    for (int i = 0; i < 16; ++i) edit[i] = static_cast<char>(wire[i]);
    edit[16] = '\0';
    return 1;
}

}  // namespace

int sysfrd1() {
    trace_note("read system data");
    if (!command_acknowledged('F')) return -1;
    return read_system_record(0x00, 16);
}
int sysfrd2() { return read_system_record(0x10, 16); }
int sysfrd3() { return read_system_record(0x20, 16); }
// The short last record ends the system data at 0x30 + 8 = 56 entries.
int sysfrd4() { return read_system_record(0x30, 8); }
int sysfrd5() { return read_end_record(); }

int teird1() {
    trace_note("read message memory");
    if (!command_acknowledged('H')) return -1;
    return read_message_record(0);
}
int teird2() { return read_message_record(1); }
int teird3() { return read_message_record(2); }
int teird4() { return read_message_record(3); }
int teird5() { return read_message_record(4); }
int teird6() { return read_message_record(5); }
int teird7() { return read_message_record(6); }
int teird8() { return read_message_record(7); }
int teird9() { return read_message_record(8); }
int teird10() { return read_message_record(9); }
int teird11() { return read_message_record(10); }
int teird12() { return read_end_record(); }
