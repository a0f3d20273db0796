/*
 * Finds a password in a file, else in the environment, else by asking; the first source present
 * decides, even if its content is rejected.
 */
#include "cli/passwords.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/line_prompt.h"

namespace {

constexpr std::size_t longest_password = 4;

// Line ends are removed before the length is checked: a file line of 1234 with a carriage return
// passes, 12345 is refused.
std::optional<std::string> checked(std::string text, const std::string& from, std::string& problem) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.size() > longest_password) {
        problem = from + ": a pager password has at most 4 characters";
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::optional<std::string> find_password(const PasswordSource& source, std::string& problem) {
    if (!source.file.empty()) {
        std::ifstream in(source.file, std::ios::binary);
        std::string line;
        // An empty file is not an error: getline fails there but reaches the end, which gives an
        // empty password.
        if (!in || (!std::getline(in, line) && !in.eof())) {
            problem = source.file + ": " + std::strerror(errno != 0 ? errno : EIO);
            return std::nullopt;
        }
        return checked(line, source.file, problem);
    }
    if (const char* value = std::getenv(source.variable); value != nullptr)
        return checked(value, source.variable, problem);
    if (std::optional<std::string> typed = prompt::hidden_line(source.question))
        return checked(*typed, "the password typed", problem);
    return std::nullopt;
}

std::optional<std::string> PasswordWhenAsked::get() {
    // A failed search is remembered too, so later pagers do not prompt again.
    if (!looked_) value_ = find_password(source_, problem_);
    looked_ = true;
    return value_;
}
