#include "cli/gang_display.h"

#include <algorithm>
#include <unistd.h>

namespace {

constexpr int programming_steps = 6;  // password, system, messages, time, date, clock
constexpr int bar_width = 12;

std::string bar(int done) {
    const int filled = std::clamp(done, 0, programming_steps) * bar_width / programming_steps;
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(bar_width - filled), '.') + "]";
}

}  // namespace

GangDisplay::Mode GangDisplay::mode_for(bool json) {
    if (json) return Mode::json;
    return ::isatty(STDERR_FILENO) == 1 ? Mode::status_lines : Mode::event_lines;
}

GangDisplay::GangDisplay(Mode mode, std::vector<CradleStatus>& cradles) : mode_(mode), cradles_(cradles) {}

std::string GangDisplay::status_line(const CradleStatus& c) const {
    char pager[64] = "";
    if (c.pager > 0)
        std::snprintf(pager, sizeof pager, "pager %3d  address %7ld", c.pager, static_cast<long>(c.address1));
    char line[512];
    std::snprintf(line, sizeof line, "%-16s %-26s %-15s %s %s", c.port.c_str(), pager, c.step.c_str(),
                  bar(c.pager > 0 ? c.steps_done : 0).c_str(), c.state.c_str());
    std::string text = line;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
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

void GangDisplay::note(const std::string& text, nlohmann::json event) {
    if (mode_ == Mode::json) {
        std::printf("%s\n", event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    } else {
        std::printf("%s\n", text.c_str());
    }
    std::fflush(stdout);
}
