#include "dialogue/register_boxes.h"

#include "tui/popup_box.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"

#include <cstdio>
#include <vector>

namespace {

constexpr std::size_t box_text_width = 45;

bool yes_in_box(std::span<const BoxLine> lines, const char* fallback) {
    const BoxStyle style{colors[caution_fg], colors[caution_bg], colors[caution_shade]};
    const int key = show_popup_box(style, lines, BoxClose::on_key, fallback, -1);
    return key == 'Y' || key == 'y';
}

// `text` in lines of at most `width` characters, broken at blanks.
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start).substr(0, width);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

bool EditorRegisterDecisions::program_anyway(const reg::Holding& held) {
    char title[64], when[64], where[64], fallback[80];
    std::snprintf(title, sizeof title, "CAUTION:   Cap Code %.7u Is Already Held!", held.cap_code);
    std::string time = held.time;  // "YYYY-MM-DDTHH:MM:SSZ"
    if (time.size() == 20) time = time.substr(0, 10) + " " + time.substr(11, 8) + " UTC";
    std::snprintf(when, sizeof when, "Programmed %s", time.c_str());
    std::snprintf(where, sizeof where, "on workstation %.30s", held.host.c_str());
    std::snprintf(fallback, sizeof fallback, "Cap Code %.7u held: Program anyway? Y/N", held.cap_code);
    const BoxLine lines[] = {{4, 1, title}, {4, 3, when}, {4, 4, where}, {15, 6, "Program anyway? Y/N"}};
    return yes_in_box(lines, fallback);
}

bool EditorRegisterDecisions::go_on_without_register(const std::string& message) {
    std::vector<std::string> text = wrapped(message, box_text_width);
    text.resize(std::min<std::size_t>(text.size(), 3));
    std::vector<BoxLine> lines = {{4, 1, "CAUTION:   Programming Register Failed!!!"}};
    for (std::size_t i = 0; i < text.size(); ++i)
        lines.push_back({3, static_cast<int>(3 + i), text[i].c_str()});
    lines.push_back({10, 7, "Go on without recording? Y/N"});
    return yes_in_box(lines, "Register failed: Go on without recording? Y/N");
}

void EditorRegisterDecisions::not_recording(const std::string&) {
    print_at(3, 5, "NOT RECORDING: pagers programmed now are not in the register");
}
