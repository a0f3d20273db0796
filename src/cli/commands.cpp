#include "cli/commands.h"

#include <CLI/CLI.hpp>

#include "cli/config_commands.h"
#include "cli/pager_commands.h"
#include "cli/register_command.h"

std::span<const Command> commands() {
    static const Command table[] = {
        {"read", "read the pager in the cradle into a configuration file", declare_read},
        {"program",
         "program the pager(s) in the cradle from a configuration file, verifying each; "
         "several cradles at once with --port once each",
         declare_program, true},
        {"verify", "compare the pager in the cradle with a configuration file, field by field",
         declare_verify},
        {"show", "every field of a configuration file, page by page, as the pages show it", declare_show},
        {"diff", "the fields in which two configuration files differ (exit status 1 when they do)",
         declare_diff},
        register_command,
    };
    return table;
}

void add_model_option(CLI::App& app, int& model) {
    app.add_option("--model", model, "the pager model (default: the first of the model menu)")
        ->type_name("ID");
}
