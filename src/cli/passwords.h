// Pager passwords for the subcommands, never from the command line (where
// every user of the machine can read them): from a file named by an option,
// else from an environment variable, else asked on the terminal without echo.
#pragma once

#include <optional>
#include <string>
#include <utility>

struct PasswordSource {
    std::string file;      // --password-file / --group-password-file; empty: none
    const char* variable;  // PAGER_PASSWORD / PAGER_GROUP_PASSWORD
    const char* question;  // asked on the terminal
};

// Why a given password cannot be used, and the exit status that says it: a
// file that is not a regular file of a few bytes is a bad file; a missing
// file, or a password that is empty or has more than four characters, bad
// usage.
struct PasswordProblem {
    std::string text;  // empty: no problem
    int status = 0;
    bool empty() const { return text.empty(); }
};

// The password, or nothing to be had (no file, variable or terminal); a
// file or a password that cannot be used sets `problem`.
std::optional<std::string> find_password(const PasswordSource& source, PasswordProblem& problem);

// True when a file or the variable gives the password (nothing is asked).
bool password_given(const PasswordSource& source);

// A password looked for only when a pager first asks for it, then kept.
class PasswordWhenAsked {
public:
    explicit PasswordWhenAsked(PasswordSource source) : source_(std::move(source)) {}
    std::optional<std::string> get();
    const PasswordProblem& problem() const { return problem_; }
    // Reads a password that a file or the variable gives at once, so that a
    // bad one is refused before any pager is entered; the problem, or empty.
    const PasswordProblem& check_given();

private:
    PasswordSource source_;
    bool looked_ = false;
    std::optional<std::string> value_;
    PasswordProblem problem_;
};
