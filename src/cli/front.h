// The command-line front of both programs: the options every form takes,
// then either a subcommand (its name first) or the full-screen editor (a
// number first, or nothing).
#pragma once

#include <memory>
#include <string>

#include "cli/commands.h"
#include "shell/program.h"

struct CommandLine {
    ProgramOptions options;            // options.error: not understood (message without the program name)
    const Command* command = nullptr;  // the subcommand named, or none for the editor
    CommandRun run;                    // the subcommand with its arguments
    bool json = false;                 // the subcommand's --json
    std::string help;                  // the subcommand's --help text: print it and end
    std::string usage;                 // the program's usage text
    std::string completion;            // --completion SHELL: print that shell's completion and end
    // The parser, kept as long as `run`: a subcommand reads what it parsed
    // (which of its own subcommands, whether an option was given) when it runs.
    std::shared_ptr<CLI::App> parser;
};

// Options come before the editor's positional numbers ("--" ends them, "-5"
// is a number); a subcommand takes its own options anywhere after its name.
CommandLine parse_command_line(int argc, const char* const* argv);

// The options alone, for the editor's form of the command line.
ProgramOptions parse_options(int argc, const char* const* argv);

// The whole program: the command line, then the subcommand or the editor;
// returns the exit status.
int program_main(const ProgramFamily& family, int argc, const char* const* argv);
