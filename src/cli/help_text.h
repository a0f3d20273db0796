// Help texts of the command line, laid out by this program rather than by
// the parser: a term and its meaning on one line, the meaning wrapped under
// itself, nothing wider than a terminal's 80 columns.
#pragma once

#include <cstddef>
#include <string>

namespace CLI {
class App;
}

inline constexpr std::size_t help_width = 80;
inline constexpr std::size_t help_indent = 24;  // where a meaning starts

// "  TERM<blanks>meaning", the meaning wrapped at word boundaries to `width`
// columns and its further lines indented to `indent`. A term too long for
// the space gets a line of its own.
std::string hanging_lines(const std::string& term, const std::string& meaning,
                          std::size_t indent = help_indent, std::size_t width = help_width);

// `text` wrapped to `width` columns, every line ended.
std::string wrapped(const std::string& text, std::size_t width = help_width);

// "--name TYPE" for each option of `app` that has a description, then the
// meaning, as hanging lines (--help itself left out unless `with_help`).
std::string option_lines(const CLI::App& app, bool with_help = true);

// A subcommand's --help: its usage line, its summary, its arguments, its
// own subcommands and its options.
std::string command_help(const CLI::App& app);
