#include "link/line_trace.h"

#include "link/serial_line.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "platform/timing.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

std::FILE* trace_file = nullptr;
std::string open_problem;
std::uint64_t opened_us = 0;
int hidden_sent = 0;

const char* control_name(int byte) {
    switch (byte) {
    case STX: return "STX";
    case ETX: return "ETX";
    case ACK: return "ACK";
    case CR: return "CR";
    case LF: return "LF";
    case 0x15: return "NAK";
    default: return nullptr;
    }
}

// Needs an open trace_file, which the callers check. 1,234,567 us after opening prints as 1.234.
void stamp() {
    const std::uint64_t us = tim::monotonic_us() - opened_us;
    std::fprintf(trace_file, "%6llu.%03llu  ", static_cast<unsigned long long>(us / 1000000U),
                 static_cast<unsigned long long>((us / 1000U) % 1000U));
}

// One byte per line: time since the trace opened, direction, hex, and the
// character or control name.
void write_byte(const char* direction, int byte) {
    stamp();
    if (const char* name = control_name(byte))
        std::fprintf(trace_file, "%s %02X  %s\n", direction, byte, name);
    else if (byte >= 32 && byte < 127)
        std::fprintf(trace_file, "%s %02X  '%c'\n", direction, byte, byte);
    else
        std::fprintf(trace_file, "%s %02X\n", direction, byte);
    std::fflush(trace_file);
}

}  // namespace

bool trace_open(const std::string& path) {
    trace_close();
    const int fd = files::open_own_file_for_writing(path.c_str(), open_problem);
    if (fd < 0) return false;
    trace_file = ::fdopen(fd, "w");
    if (trace_file == nullptr) {
        open_problem = files::write_failure_reason(errno);
        ::close(fd);
        return false;
    }
    opened_us = tim::monotonic_us();
    const tim::ClockTime t = tim::now();
    std::fprintf(trace_file,
                 "# pager link trace, opened %02d:%02d:%02d; seconds since then, "
                 "-> sent, <- received\n",
                 t.hour, t.minute, t.second);
    std::fflush(trace_file);
    return true;
}

std::string trace_problem() { return open_problem; }

void trace_close() {
    if (trace_file != nullptr) std::fclose(trace_file);
    // The null pointer makes a second close harmless and switches the reporting routines off.
    trace_file = nullptr;
    hidden_sent = 0;
}

void trace_hide_next_sent(int count) { hidden_sent = count > 0 ? count : 0; }

void trace_note(const std::string& text) {
    if (trace_file == nullptr) return;
    stamp();
    std::fprintf(trace_file, "-- %s\n", text.c_str());
    std::fflush(trace_file);
}

void trace_sent(std::uint8_t byte) {
    if (hidden_sent > 0) {
        // Counted down before the file check, so the count keeps step with the bytes sent whether
        // or not a trace is open.
        --hidden_sent;
        if (trace_file == nullptr) return;
        stamp();
        std::fprintf(trace_file, "-> **  *\n");
        std::fflush(trace_file);
        return;
    }
    if (trace_file != nullptr) write_byte("->", byte);
}

void trace_received(int byte) {
    if (trace_file == nullptr) return;
    // auxin() reports here before it turns a time-out into 0, so a time-out and a received zero
    // byte stay distinct in the trace.
    if (byte == serial::none) {
        stamp();
        std::fprintf(trace_file, "<- (nothing within %u ms)\n", receive_timeout_ms);
        std::fflush(trace_file);
        return;
    }
    write_byte("<-", byte);
}
