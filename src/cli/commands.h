// The subcommands: a table that the command-line front reads. A new
// subcommand is one row of that table (commands.cpp) and its own module.
#pragma once

#include <functional>
#include <span>

#include <initializer_list>
#include <string>

namespace CLI {
class App;
class Validator;
}  // namespace CLI
struct ProgramOptions;

// What a subcommand gets when it runs.
struct CommandContext {
    const ProgramOptions& options;  // the options every form of the command line takes
    bool json = false;              // --json: one JSON object per event or result on standard output
};

using CommandRun = std::function<int(const CommandContext&)>;

// The options of every form of the command line, as a subcommand takes
// them: each lists and accepts only its own.
enum CommonOption : unsigned {
    takes_port = 1u << 0,         // --port (several with `several_ports`)
    takes_trace = 1u << 1,        // --trace
    takes_register = 1u << 2,     // --register, --no-register
    takes_backup = 1u << 3,       // --backup
    takes_allow_reuse = 1u << 4,  // --allow-reuse
    takes_verify = 1u << 5,       // --verify (the editor's)
    takes_every_option = 0x3Fu,
};

struct Command {
    const char* name;
    const char* summary;  // one line for --help
    // Declares the subcommand's own arguments on `app`; returns what runs it
    // with the values given.
    CommandRun (*declare)(CLI::App& app);
    bool several_ports = false;  // takes --port more than once (one cradle each)
    unsigned common = 0;         // CommonOption bits: the options of every form it takes
};

// Every subcommand, in the order --help lists them.
std::span<const Command> commands();

// Checks of a number typed on the command line, whose refusal names what
// was typed ("--count: abc is not a whole number from 1 to 9999").
CLI::Validator whole_number(int lowest, int highest);
CLI::Validator one_of(std::initializer_list<int> allowed);

// --model ID, as the subcommands that need a model take it (0 when not given).
// `of_the_pager`: the command talks to a pager, whose own model is the default.
void add_model_option(CLI::App& app, int& model, bool of_the_pager);
