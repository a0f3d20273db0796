// The shell's completion of the command line, generated from the parser the
// command line and its --help are built from, so the two cannot drift.
#pragma once

#include <string>

namespace CLI {
class App;
}

// A bash completion script for `program`: its commands, the commands below
// them, every option, configuration files and serial ports where expected.
std::string bash_completion(const CLI::App& app, const std::string& program);
