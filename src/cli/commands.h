// The subcommands: a table that the command-line front reads. A new
// subcommand is one row of that table (commands.cpp) and its own module.
#pragma once

#include <functional>
#include <span>

namespace CLI {
class App;
}
struct ProgramOptions;

// What a subcommand gets when it runs.
struct CommandContext {
    const ProgramOptions& options;  // the options every form of the command line takes
    bool json = false;              // --json: one JSON object per event or result on standard output
};

using CommandRun = std::function<int(const CommandContext&)>;

struct Command {
    const char* name;
    const char* summary;  // one line for --help
    // Declares the subcommand's own arguments on `app`; returns what runs it
    // with the values given.
    CommandRun (*declare)(CLI::App& app);
    bool several_ports = false;  // takes --port more than once (one cradle each)
};

// Every subcommand, in the order --help lists them.
std::span<const Command> commands();

// --model ID, as the subcommands that need a model take it (0 when not given).
void add_model_option(CLI::App& app, int& model);
