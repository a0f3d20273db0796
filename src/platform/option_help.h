// Usage texts in one style for every program, read off the parser that
// reads the options (CLI11), so that the text and the options never differ.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace usage {

// "  --port PATH    text" for each option of `app` in `group` that has a
// description, in the order declared: the name (with its value's type name)
// padded to `column` characters, or followed by two blanks when longer; a
// description's further lines start in the description's column.
std::string option_lines(const CLI::App& app, std::size_t column = 15, const std::string& group = "Options");

// A parse error in the words of the programs' messages: an option without its
// value "needs a value"; anything else as the parser says it.
std::string parse_error(const CLI::ParseError& e);

// The first argument the parser left over as not understood (a lone "--" is
// not one); empty when there is none.
std::string first_left_over(const CLI::App& app);

// Parses the command line with `app` (which allows extras); returns what is
// wrong with it in the programs' words ("unknown argument --x", "--init
// needs a value"), or an empty string.
std::string parse(CLI::App& app, int argc, const char* const* argv);

// What any program's command line may ask before the program's own work.
struct Request {
    std::string error;  // what is wrong with the command line; empty when nothing
    bool help = false;
    bool version = false;
    std::string usage;  // the usage text
};

// Answers a wrong command line ("<program>: <error>" and the usage text on
// standard error, status 1), --help (the usage text, status 0) and --version
// (version_text(), status 0). Nothing when the program goes on.
std::optional<int> answer(const char* program, const Request& request, const std::string& version);

// Runs a program's work; when it throws, says "<program>: <what>" on
// standard error and gives status 1.
int run_reporting(const char* program, const std::function<int()>& work);

}  // namespace usage
