#include "cli/passwords.h"

#include <cerrno>
#include <cstdlib>

#include "cli/exit_status.h"
#include "platform/files.h"
#include "platform/line_prompt.h"

namespace {

constexpr std::size_t longest_password = 4;

// A password is 1 to 4 characters: an empty one would spend one of the
// pager's three tries on nothing.
std::optional<std::string> checked(std::string text, const std::string& from, PasswordProblem& problem) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) {
        problem = {from + ": the password is empty (a pager password has 1 to 4 characters)", exit_usage};
        return std::nullopt;
    }
    if (text.size() > longest_password) {
        problem = {from + ": a pager password has at most 4 characters", exit_usage};
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::optional<std::string> find_password(const PasswordSource& source, PasswordProblem& problem) {
    if (!source.file.empty()) {
        // A few bytes at most: a FIFO, a device or an endless file is refused, not waited on.
        std::string text;
        if (const int error = files::read_regular_file(source.file, files::password_file_cap, text);
            error != 0) {
            // Something that is not a password file at all is a bad file; a
            // name that leads nowhere is a slip on the command line.
            const bool not_a_password_file = error == EINVAL || error == EFBIG;
            problem = {source.file + ": " + files::read_failure_reason(error, files::password_file_cap),
                       not_a_password_file ? exit_bad_file : exit_usage};
            return std::nullopt;
        }
        return checked(text.substr(0, text.find('\n')), source.file, problem);
    }
    if (const char* value = std::getenv(source.variable); value != nullptr)
        return checked(value, source.variable, problem);
    if (std::optional<std::string> typed = prompt::hidden_line(source.question))
        return checked(*typed, "the password typed", problem);
    return std::nullopt;
}

bool password_given(const PasswordSource& source) {
    return !source.file.empty() || std::getenv(source.variable) != nullptr;
}

const PasswordProblem& PasswordWhenAsked::check_given() {
    if (password_given(source_)) get();
    return problem_;
}

std::optional<std::string> PasswordWhenAsked::get() {
    // A failed search is remembered too, so later pagers do not prompt again.
    if (!looked_) value_ = find_password(source_, problem_);
    looked_ = true;
    return value_;
}
