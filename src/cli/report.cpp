/*
 * Prints results on standard output as plain lines or JSON objects, and complaints on standard
 * error. Both kinds of result go through put_line, which flushes and checks after each one. The
 * first output error and the last problem's text are kept in variables of this file, shared by
 * every Report, and end_run turns them into the end object and the exit status. Since end_run
 * closes stdout, it has to come after all other output.
 */
#include "cli/report.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "cli/exit_status.h"
#include "image/family.h"
#include "platform/cp437.h"

namespace {

// An empty NO_COLOR counts as not set. The terminal test looks at stdout alone, so redirected
// output stays free of escape codes.
bool colour_wanted() {
    const char* no_colour = std::getenv("NO_COLOR");
    if (no_colour != nullptr && *no_colour != '\0') return false;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::string(term) == "dumb") return false;
    return ::isatty(STDOUT_FILENO) == 1;
}

// Encodes up to three bytes, enough for U+FFFF: U+2588 becomes E2 96 88.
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

int output_errno = 0;  // the first failed write's error, 0 while none failed
std::string told_problem;

// After each write: a failure is kept, once, for the end of the run.
void note_output(bool failed) {
    if (output_errno != 0) return;
    // Flushing here makes a full disk or closed pipe show at the line that met it. EIO stands in
    // when errno is 0, because a zero output_errno means no failure.
    if (failed || std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        output_errno = errno != 0 ? errno : EIO;
}

}  // namespace

Report::Report(const char* command, bool json) : command_(command), json_(json), colour_(colour_wanted()) {}

namespace {

void put_line(const std::string& text) {
    const bool failed = std::fputs(text.c_str(), stdout) < 0 || std::fputc('\n', stdout) == EOF;
    note_output(failed);
}

// The replace handler puts U+FFFD for invalid UTF-8, where the default handler would throw.
std::string json_text(const nlohmann::json& object) {
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void Report::line(const std::string& text) const {
    if (!json_) put_line(text);
}

void Report::event(const nlohmann::json& object) const {
    if (json_) put_line(json_text(object));
}

int Report::problem(const std::string& text, int status) const {
    std::fprintf(stderr, "%s%s%s: %s\n", this_family().program_name, command_ != nullptr ? " " : "",
                 command_ != nullptr ? command_ : "", text.c_str());
    // A later problem overwrites an earlier one, so the end object carries the last.
    told_problem = text;
    return status;
}

bool standard_output_lost() {
    note_output(false);
    return output_errno != 0;
}

int end_run(const char* command, int status, bool json) {
    if (json && !standard_output_lost()) {
        nlohmann::json end = {{"event", "end"}, {"status", status}};
        if (!told_problem.empty() && status != exit_ok) end["message"] = told_problem;
        put_line(json_text(end));
    }
    note_output(false);
    // Closing can still report an error that the flush did not, so its result counts as well.
    if (output_errno == 0 && std::fclose(stdout) != 0) output_errno = errno != 0 ? errno : EIO;
    if (output_errno == 0) return status;
    const std::string program = this_family().program_name;
    std::fprintf(stderr, "%s%s%s: cannot write standard output: %s\n", program.c_str(), command ? " " : "",
                 command ? command : "", std::strerror(output_errno));
    // A status that already tells of a failure is kept; only success gives way to exit_output.
    return status == exit_ok ? exit_output : status;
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
        // A quote inside the field is doubled: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}
