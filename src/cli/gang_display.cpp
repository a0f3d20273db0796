#include "cli/gang_display.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int bar_width = 12;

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

GangDisplay::Mode GangDisplay::mode_for(bool json) {
    if (json) return Mode::json;
    return ::isatty(STDERR_FILENO) == 1 ? Mode::status_lines : Mode::event_lines;
}

GangDisplay::GangDisplay(Mode mode, std::vector<CradleStatus>& cradles) : mode_(mode), cradles_(cradles) {}

std::string GangDisplay::status_line(const CradleStatus& c) const {
    std::size_t width = 0;
    for (const CradleStatus& other : cradles_) width = std::max(width, other.port.size());
    std::string line = c.port + std::string(width - c.port.size() + 2, ' ');
    char pager[128];
    std::snprintf(pager, sizeof pager, "pager %3d  address %7ld  %-18s %s  ", c.pager,
                  static_cast<long>(c.address1), c.step.c_str(), bar(c.steps_done, c.steps_total).c_str());
    // Between pagers the columns of a pager stay empty.
    line += c.pager > 0 ? std::string(pager) : std::string(std::strlen(pager), ' ');
    line += state_text(c);
    line += "  (" + std::to_string(c.passed) + " programmed, " + std::to_string(c.failed.size()) + " failed)";
    return line;
}

void GangDisplay::redraw() {
    std::string out;
    if (drawn_) out += "\x1b[" + std::to_string(cradles_.size()) + "F";  // back to the first status line
    for (const CradleStatus& c : cradles_) out += "\x1b[2K" + status_line(c) + "\n";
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
