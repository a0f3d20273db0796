#include "link/read_protocol.h"

#include "image/pager_image.h"
#include "link/records.h"
#include "link/serial_line.h"

namespace {

LinkResult read_system_record(int first, int count) {
    return read_data_record(first, count, [first](int i, std::uint8_t b) { rom[first + i] = b; });
}

// Message record n (0 = power-on message at 0x0040, 1..10 = preset messages)
// into its wire image; once good, the text also becomes its edit string.
LinkResult read_message_record(int n) {
    WireText& wire = n == 0 ? stp01 : preset_wire(n);
    const LinkResult rc =
        read_data_record(0x0040 + 16 * n, 16, [&wire](int i, std::uint8_t b) { wire[i] = b; });
    if (rc != link_passed) return rc;
    EditText& edit = n == 0 ? pwr01 : preset_edit(n);
    for (int i = 0; i < 16; ++i) edit[i] = static_cast<char>(wire[i]);
    edit[16] = '\0';
    return link_passed;
}

}  // namespace

LinkResult sysfrd1() {
    trace_note("read system data");
    if (!command_acknowledged('F')) return link_not_acknowledged;
    return read_system_record(0x00, 16);
}
LinkResult sysfrd2() { return read_system_record(0x10, 16); }
LinkResult sysfrd3() { return read_system_record(0x20, 16); }
LinkResult sysfrd4() { return read_system_record(0x30, 8); }
LinkResult sysfrd5() { return read_end_record(); }

LinkResult teird1() {
    trace_note("read message memory");
    if (!command_acknowledged('H')) return link_not_acknowledged;
    return read_message_record(0);
}
LinkResult teird2() { return read_message_record(1); }
LinkResult teird3() { return read_message_record(2); }
LinkResult teird4() { return read_message_record(3); }
LinkResult teird5() { return read_message_record(4); }
LinkResult teird6() { return read_message_record(5); }
LinkResult teird7() { return read_message_record(6); }
LinkResult teird8() { return read_message_record(7); }
LinkResult teird9() { return read_message_record(8); }
LinkResult teird10() { return read_message_record(9); }
LinkResult teird11() { return read_message_record(10); }
LinkResult teird12() { return read_end_record(); }
