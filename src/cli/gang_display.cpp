/*
 * Turns the cradles' statuses into terminal lines, event lines or JSON, as the mode chosen at
 * construction says. The statuses belong to the caller and are held by reference: they must
 * outlive the display, and a cradle's entry must be updated before changed() is called, since a
 * redraw reads the entries and not the text or event passed in. Status lines go to standard error,
 * events and notes to standard output.
 */
#include "cli/gang_display.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "platform/terminal.h"

namespace {

constexpr int bar_width = 12;

// Rounds down, so the bar is full only when done reaches total: 5 of 6 steps give 5 * 12 / 6 = 10
// marks and 2 dots. A total of 0 gives an empty bar instead of a division by zero.
std::string bar(int done, int total) {
    const int filled = std::clamp(done, 0, total) * bar_width / std::max(total, 1);
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(bar_width - filled), '.') + "]";
}

}  // namespace

std::string state_text(const CradleStatus& c) {
    switch (c.state) {
    case CradleState::starting: return "starting";
    case CradleState::waiting: return "waiting for a pager";
    case CradleState::programming: return "programming";
    case CradleState::passed: return "passed";
    case CradleState::failed: return "FAILED: " + c.why;
    case CradleState::done: return "done";
    case CradleState::out: return "out: " + c.out;
    case CradleState::stopped:
        return c.stopped_pager != 0 ? "stopped during pager " + std::to_string(c.stopped_pager) : "stopped";
    }
    return {};
}

// JSON wins even on a terminal. Standard error is the stream tested because redraw() writes there,
// so redirecting standard output keeps the status lines.
GangDisplay::Mode GangDisplay::mode_for(bool json) {
    if (json) return Mode::json;
    return ::isatty(STDERR_FILENO) == 1 ? Mode::status_lines : Mode::event_lines;
}

GangDisplay::GangDisplay(Mode mode, std::vector<CradleStatus>& cradles) : mode_(mode), cradles_(cradles) {}

namespace {

// The port as the line shows it: its last component (a by-id name's
// tail, where the adapter's serial number is).
std::string short_port(const std::string& port) {
    constexpr std::size_t longest = 16;
    std::string name =
        port.substr(port.find_last_of('/') == std::string::npos ? 0 : port.find_last_of('/') + 1);
    // A name of 20 characters becomes "~" and its last 15, 16 in all.
    if (name.size() > longest) name = "~" + name.substr(name.size() - (longest - 1));
    return name;
}

}  // namespace

// The cradle must be one of cradles_: the port column is as wide as their longest short name, and
// a longer one would wrap the unsigned padding below.
std::string GangDisplay::status_line(const CradleStatus& c, std::size_t width) const {
    std::size_t port_width = 0;
    for (const CradleStatus& other : cradles_)
        port_width = std::max(port_width, short_port(other.port).size());
    const std::string port = short_port(c.port);
    const std::string counts =
        "  (" + std::to_string(c.passed) + " programmed, " + std::to_string(c.failed.size()) + " failed)";
    const auto line_with = [&](bool step, bool progress, bool with_counts) {
        std::string line = port + std::string(port_width - port.size() + 2, ' ');
        char pager[128];
        std::snprintf(pager, sizeof pager, "pager %3d  address %7ld  ", c.pager,
                      static_cast<long>(c.address1));
        std::string middle = pager;
        if (step) middle += c.step + std::string(c.step.size() < 18 ? 18 - c.step.size() : 0, ' ') + " ";
        if (progress) middle += bar(c.steps_done, c.steps_total) + "  ";
        // Between pagers the columns of a pager stay empty.
        line += c.pager > 0 ? middle : std::string(middle.size(), ' ');
        line += state_text(c);
        if (with_counts) line += counts;
        return line;
    };
    // The last column stays free: a terminal may wrap a line that fills it.
    const std::size_t room = width > 1 ? width - 1 : 0;
    // The fullest line that fits wins; a width of 0 sets no limit and takes the first.
    for (const std::string& line : {line_with(true, true, true), line_with(false, true, true),
                                    line_with(false, false, true), line_with(false, false, false)})
        if (width == 0 || line.size() <= room) return line;
    return line_with(false, false, false).substr(0, room);
}

void GangDisplay::redraw() {
    std::string out;
    // Each line drawn ends in a newline, so with 3 cradles the cursor rests 3 lines below the
    // first. The count holds only while no line wraps and the number of cradles stays the same.
    if (drawn_) out += "\x1b[" + std::to_string(cradles_.size()) + "F";  // back to the first status line
    const auto width = static_cast<std::size_t>(term::columns_of(STDERR_FILENO));
    for (const CradleStatus& c : cradles_) out += "\x1b[2K" + status_line(c, width) + "\n";
    std::fputs(out.c_str(), stderr);
    std::fflush(stderr);
    drawn_ = true;
}

void GangDisplay::changed(std::size_t index, const std::string& text, nlohmann::json event) {
    switch (mode_) {
    case Mode::status_lines: redraw(); break;
    case Mode::event_lines:
        if (!text.empty()) std::printf("%s: %s\n", cradles_[index].port.c_str(), text.c_str());
        std::fflush(stdout);
        break;
    case Mode::json:
        event["cradle"] = cradles_[index].port;
        // Bytes that are not valid UTF-8 are replaced, where dump() would otherwise throw; the
        // indent of -1 keeps the object on one line.
        std::printf("%s\n", event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        std::fflush(stdout);
        break;
    }
}

void GangDisplay::note(const std::string& text, const nlohmann::json& event) {
    if (mode_ == Mode::json) {
        std::printf("%s\n", event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    } else {
        std::printf("%s\n", text.c_str());
    }
    std::fflush(stdout);
}
