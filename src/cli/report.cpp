#include "cli/report.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "image/family.h"
#include "platform/cp437.h"

namespace {

bool colour_wanted() {
    const char* no_colour = std::getenv("NO_COLOR");
    if (no_colour != nullptr && *no_colour != '\0') return false;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::string(term) == "dumb") return false;
    return ::isatty(STDOUT_FILENO) == 1;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

Report::Report(const char* command, bool json) : command_(command), json_(json), colour_(colour_wanted()) {}

void Report::line(const std::string& text) const {
    if (json_) return;
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Report::event(const nlohmann::json& object) const {
    if (!json_) return;
    const std::string text = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int Report::problem(const std::string& text, int status) const {
    std::fprintf(stderr, "%s %s: %s\n", this_family().program_name, command_, text.c_str());
    event({{"event", "error"}, {"message", text}, {"status", status}});
    return status;
}

std::string Report::paint(const char* colour, const std::string& word) const {
    return colour_ ? std::string("\033[") + colour + "m" + word + "\033[0m" : word;
}

std::string Report::good(const std::string& word) const { return paint("32", word); }
std::string Report::bad(const std::string& word) const { return paint("1;31", word); }

std::string utf8_from_cp437(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII stays as it is; the rest is the character the console draws.
        append_utf8(out, byte >= 0x20 && byte < 0x7F ? char32_t{byte} : cp437::to_unicode(byte));
    }
    return out;
}

std::string csv_field(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}
