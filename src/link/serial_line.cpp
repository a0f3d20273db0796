#include "link/serial_line.h"

#include "link/line_trace.h"
#include "link/port_report.h"
#include "platform/notes.h"
#include "platform/serial.h"
#include "platform/timing.h"

#ifndef PAGER_LINK_MASK
#error "PAGER_LINK_MASK comes from the build settings"
#endif

namespace {

constexpr int status_timeout = 0x8000;

// Entries 0..15: the hex digits; entries 16..31: their values.
constexpr int hex[32] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F',
                         0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15};

std::string port_path = "/dev/ttyS0";
std::string last_error;
std::string last_hint;
serial::Port port;
serial::Line* test_line = nullptr;
double pause_scale = 1.0;

// Null when there is neither a test line nor an open port, so callers check the result.
serial::Line* current_line() {
    if (test_line != nullptr) return test_line;
    return port.is_open() ? &port : nullptr;
}

}  // namespace

// Kept to one byte because read_data_record() shifts it right by 4 to get the high nibble; higher
// bits would spoil the decoding.
int link_mask() { return (PAGER_LINK_MASK)&0xFF; }

void link_set_port_path(const std::string& path) { port_path = path; }
const std::string& link_port_path() { return port_path; }
const std::string& port_error() { return last_error; }
const std::string& port_hint() { return last_hint; }

int open_port() {
    if (test_line != nullptr) return 0;
    const serial::OpenError result = port.open(port_path);
    last_error = open_failure_reason(port_path, result, port.open_errno());
    last_hint.clear();
    if (last_error.empty()) {
        trace_note("port " + port_path + " open, 1200 baud 7E1");
        return 0;
    }
    trace_note("port not ready: " + last_error);
    notes::add("port not ready: " + last_error);
    // Said once the terminal is back, beside the reason: which ports there are.
    if (port_list_helps(result)) {
        last_hint = port_list_summary(serial::list_ports());
        trace_note(last_hint);
        notes::add(last_hint);
    }
    return status_timeout;
}

void close_port() { port.close(); }

void link_use_line(serial::Line* line) { test_line = line; }

int auxout(int data) {
    const auto byte = static_cast<std::uint8_t>(data & 0xFF);
    // Traced before the line is checked, so the trace also shows bytes that no line took.
    trace_sent(byte);
    serial::Line* line = current_line();
    // A dead or missing line shows in the status; the reply that follows
    // then times out (at the pace of a time-out, so nothing spins).
    if (line == nullptr || !line->send(byte)) return status_timeout;
    return 0;
}

int auxin() {
    serial::Line* line = current_line();
    int byte = serial::none;
    if (line != nullptr)
        byte = line->receive(receive_timeout_ms);
    else
        tim::sleep_us(receive_timeout_ms * 1000U);
    trace_received(byte);
    // A received zero byte and a time-out look the same to the caller.
    return byte == serial::none ? 0 : byte;
}

void discard_stale_input() {
    if (serial::Line* line = current_line()) line->discard_input();
}

void hexconv(int d) {
    auxout(hex[(d >> 4) & 15]);
    auxout(hex[d & 15]);
}

int decconv(int c) {
    const int ch = c & 0xFF;
    for (int i = 0; i < 16; ++i)
        if (hex[i] == ch) return hex[16 + i];
    // Can fall outside 0..15: 'a' gives 97 - 48 = 49, and the 0 of a time-out gives -48.
    // read_data_record() masks the combined value to a byte for that reason.
    return ch - 48;
}

void pause_counts(long counts) {
    if (counts <= 0 || pause_scale <= 0) return;
    // 20,000 counts at 1.0 us per count and a scale of 0.5 sleep 10,000 us.
    tim::sleep_us(static_cast<std::uint64_t>(static_cast<double>(counts) * pause_us_per_count * pause_scale));
}

// Negative factors become 0, which pause_counts() treats as no pause.
void link_set_pause_scale(double factor) { pause_scale = factor < 0 ? 0 : factor; }
