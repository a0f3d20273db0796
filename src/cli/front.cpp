#include "cli/front.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "cli/completion.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/report.h"
#include "image/family.h"
#include "link/port_report.h"
#include "link/serial_line.h"
#include "platform/option_help.h"
#include "platform/process.h"
#include "platform/program_version.h"
#include "shell/program_family.h"

namespace {

// The environment variable that names the cradle's port when --port does not.
constexpr const char* port_variable = "PAGER_PORT";

// The options of every form of the command line, those of `which` (the
// editor takes them all); one line each, listed from here.
void add_global_options(CLI::App& app, ProgramOptions& o, unsigned which) {
    if ((which & takes_port) != 0)
        app.add_option("--port", o.port,
                       "serial device of the programming cradle (default $PAGER_PORT, else /dev/ttyS0)")
            ->type_name("PATH")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
            ->each([&o](const std::string& path) { o.ports.push_back(path); });
    if ((which & takes_trace) != 0)
        app.add_option("--trace", o.trace, "write a trace of the serial line to FILE")->type_name("FILE");
    if ((which & takes_verify) != 0)
        app.add_flag("--verify", o.verify, "read every programmed pager back and compare it");
    if ((which & takes_backup) != 0)
        app.add_option("--backup", o.backup, "save what each pager held into DIR before programming it")
            ->type_name("DIR");
    if ((which & takes_register) != 0) {
        app.add_option("--register", o.register_location,
                       "the programming register (default ./pagers.db, or $PAGER_REGISTER)")
            ->type_name("PATH");
        app.add_flag("--no-register", o.no_register, "record nothing in the programming register");
    }
    if ((which & takes_allow_reuse) != 0)
        app.add_flag("--allow-reuse", o.allow_reuse,
                     "program over cap codes the register holds for another pager");
}

// The port named in the environment; empty when none is.
std::string port_from_environment() {
    const char* value = std::getenv(port_variable);
    // A variable that is set but empty counts as not set.
    return value == nullptr ? "" : value;
}

// Where the cradle's port comes from: --port, else the environment, else the
// link's built-in default.
const char* port_source(const ProgramOptions& o) {
    // The order of these tests must match choose_port, or the port list would name the wrong
    // origin.
    if (!o.port.empty()) return "--port";
    if (!port_from_environment().empty()) return port_variable;
    return "the default";
}

// With neither source given, the link's own path is left untouched.
void choose_port(const ProgramOptions& o) {
    if (!o.port.empty())
        link_set_port_path(o.port);
    else if (const std::string named = port_from_environment(); !named.empty())
        link_set_port_path(named);
}

// The machine's serial ports, then the one this program would use.
void list_ports(const ProgramOptions& o) {
    // Needed before the path is printed below, as --list-ports ends the program before
    // apply_global_options would choose the port.
    choose_port(o);
    std::fputs(port_list_lines(serial::list_ports()).c_str(), stdout);
    std::printf("cradle port: %s (%s)\n", link_port_path().c_str(), port_source(o));
}

// Opens what the global options name, for the editor and the subcommands alike.
bool apply_global_options(const ProgramOptions& o) {
    choose_port(o);
    if (!o.trace.empty() && !trace_open(o.trace)) {
        std::fprintf(stderr, "%s: cannot write the trace file %s: %s\n", this_family().program_name,
                     o.trace.c_str(), trace_problem().c_str());
        return false;
    }
    return true;
}

std::string usage_text(const CLI::App& app) {
    const PagerFamily& family = this_family();
    const std::string program = family.program_name;
    std::string text = "Usage: " + program + " [options] [HELP_SELECTOR [MODEL_ID]]\n";
    if (!commands().empty()) text += "       " + program + " COMMAND [arguments] [options]\n";
    text +=
        "ZUV pager code programmer.\n\n" +
        hanging_lines("HELP_SELECTOR", "0 (the default): F4 programs pagers; any other number: F4 saves a "
                                       "configuration file") +
        hanging_lines("MODEL_ID",
                      menu_model_ids(family) + "; without it, or with another id, the model menu is shown") +
        "\nOptions:\n" + option_lines(app);
    if (!commands().empty()) {
        text += "\n" + wrapped("Commands (" + program + " COMMAND --help lists a command's arguments):");
        for (const Command& c : commands()) text += hanging_lines(c.name, c.summary);
        text += "\nExit status of the commands:\n" + exit_status_lines(help_width);
    }
    text += "\n" + wrapped("Started with arguments, the editor hands over to ./" +
                           std::string(family.menu_program) + " when it ends.");
    return text;
}

// Why a port name cannot be used, in words naming where it came from: an
// empty name (a script's unset variable) or a control character in it (a
// stray line end) would otherwise open some other device or none.
std::string port_name_problem(const std::string& name, const std::string& from) {
    if (name.empty())
        return from + (from == port_variable ? " is set but empty" : " is empty") +
               ": name the cradle's serial device";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", byte);
            return from + " holds a control character (" + code + "): name the cradle's serial device";
        }
    }
    return "";
}

std::string ports_problem(const ProgramOptions& o, const Command* command) {
    if (command != nullptr && (command->common & takes_port) == 0) return "";
    for (const std::string& port : o.ports)
        if (std::string why = port_name_problem(port, "--port"); !why.empty()) return why;
    const char* named = std::getenv(port_variable);
    if (o.ports.empty() && named != nullptr) return port_name_problem(named, port_variable);
    return "";
}

// The first argument CLI11 set aside as not understood.
std::string first_left_over(const CLI::App& app) {
    const std::string arg = usage::first_left_over(app);
    if (arg.empty()) return "";
    return (arg.size() > 1 && arg[0] == '-' ? "unknown option " : "unexpected argument ") + arg;
}

// The subcommand asked for help: a command's own command when one was named.
const CLI::App& deepest_parsed(const CLI::App& app) {
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App* s) { return s->parsed(); }))
        return deepest_parsed(*sub);
    return app;
}

// Tells a mistyped command from the editor's numeric HELP_SELECTOR: "raed" counts as a command
// word, "1" does not. The cast matters because isalpha is undefined for negative char values.
bool names_a_command(const std::string& word) {
    return !word.empty() && std::isalpha(static_cast<unsigned char>(word[0]));
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine line;
    ProgramOptions& o = line.options;
    line.parser = std::make_shared<CLI::App>("", this_family().program_name);
    CLI::App& app = *line.parser;
    app.set_help_flag();  // the editor's --help is the usage text below
    app.allow_extras();   // unknown arguments are reported in this program's words
    app.positionals_at_end();
    add_global_options(app, o, takes_every_option);
    app.add_flag("--help", o.show_help, "show this help and exit");
    app.add_flag("--version", o.show_version, "show the version and exit");
    app.add_flag("--list-ports", o.list_ports, "list the serial ports of this machine and exit");
    app.add_option("arguments", o.positional);
    // Hidden (no description): the build writes the installed completion with it.
    app.add_option("--completion", line.completion)->type_name("SHELL");

    struct Declared {
        CLI::App* app;
        const Command* command;
        CommandRun run;
    };
    std::vector<Declared> declared;
    for (const Command& c : commands()) {
        CLI::App* sub = app.add_subcommand(c.name, c.summary);
        sub->set_help_flag("--help", "show this command's arguments and exit");
        add_global_options(*sub, o, c.common);
        sub->add_flag("--json", line.json, "one JSON object per event or result on standard output");
        declared.push_back({sub, &c, c.declare(*sub)});
    }
    line.usage = usage_text(app);

    const auto chosen = [&]() -> const Declared* {
        for (const Declared& d : declared)
            if (d.app->parsed()) return &d;
        return nullptr;
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        if (const Declared* d = chosen()) line.help = command_help(deepest_parsed(*d->app));
        return line;
    } catch (const CLI::ParseError& e) {
        o.error = usage::parse_error(e);
        if (const Declared* d = chosen()) line.command = d->command;
        return line;
    }
    o.error = first_left_over(app);
    if (const Declared* d = chosen()) {
        line.command = d->command;
        line.run = d->run;
        if (o.error.empty()) o.error = first_left_over(*d->app);
        if (o.error.empty() && !o.positional.empty()) o.error = "unexpected argument " + o.positional.front();
    } else if (o.error.empty() && !o.positional.empty() && names_a_command(o.positional.front()) &&
               !commands().empty()) {
        o.error = "unknown command " + o.positional.front();
    }
    if (o.error.empty() && o.ports.size() > 1 && (line.command == nullptr || !line.command->several_ports))
        o.error = "--port given " + std::to_string(o.ports.size()) + " times (one cradle only here)";
    if (o.error.empty()) o.error = ports_problem(o, line.command);
    return line;
}

ProgramOptions parse_options(int argc, const char* const* argv) {
    return parse_command_line(argc, argv).options;
}

namespace {

// --json anywhere after a subcommand's name: a usage error gets its end
// object too, although the parser stopped before it reached the flag.
bool json_asked(const CommandLine& line, int argc, const char* const* argv) {
    if (line.json) return true;
    if (line.command == nullptr && line.options.error.rfind("unknown command", 0) != 0) return false;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--json") return true;
    return false;
}

// The run of a subcommand, or of --help, --version and --list-ports.
int run_command_line(const ProgramFamily& family, const CommandLine& line) {
    const std::string program = this_family().program_name;
    if (!line.help.empty()) {
        std::fputs(line.help.c_str(), stdout);
        return exit_ok;
    }
    if (!line.options.error.empty()) {
        // The editor's form keeps its status and usage text; a subcommand says
        // where its arguments are listed.
        if (line.command != nullptr)
            return Report(line.command->name, false)
                .problem(line.options.error + " (see " + program + " " + line.command->name + " --help)",
                         exit_usage);
        if (line.options.error.rfind("unknown command", 0) == 0)
            return Report(nullptr, false).problem(line.options.error, exit_usage);
        std::fprintf(stderr, "%s: %s\n", program.c_str(), line.options.error.c_str());
        std::fputs(line.usage.c_str(), stderr);
        return 1;
    }
    if (line.options.show_help) {
        std::fputs(line.usage.c_str(), stdout);
        return exit_ok;
    }
    if (!line.completion.empty()) {
        if (line.completion != "bash") {
            std::fprintf(stderr, "%s: --completion: only bash is known, not %s\n", program.c_str(),
                         line.completion.c_str());
            return exit_usage;
        }
        std::fputs(bash_completion(*line.parser, program).c_str(), stdout);
        return exit_ok;
    }
    if (line.options.show_version) {
        std::fputs(version_text(program, program_version()).c_str(), stdout);
        return exit_ok;
    }
    if (line.options.list_ports) {
        list_ports(line.options);
        return exit_ok;
    }
    if (!apply_global_options(line.options)) return line.command != nullptr ? exit_usage : 1;
    if (line.command == nullptr) return editor_main(family, line.options);
    const CommandContext context{line.options, line.json};
    const int status = line.run(context);
    trace_close();
    return status;
}

}  // namespace

int program_main(const ProgramFamily& family, int argc, const char* const* argv) {
    // Before any password is read (the settings file, a typed one, a
    // subcommand's argument).
    process::keep_secrets_and_writes_safe();
    const CommandLine line = parse_command_line(argc, argv);
    const int status = run_command_line(family, line);
    const bool editor = line.command == nullptr && line.options.error.empty() && line.help.empty() &&
                        !line.options.show_help && !line.options.show_version && !line.options.list_ports &&
                        line.completion.empty();
    if (editor) return status;
    return end_run(line.command != nullptr ? line.command->name : nullptr, status,
                   json_asked(line, argc, argv));
}
