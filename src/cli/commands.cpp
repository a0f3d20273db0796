#include "cli/commands.h"

#include <CLI/CLI.hpp>

#include "cli/config_commands.h"
#include "cli/register_command.h"

std::span<const Command> commands() {
    static const Command table[] = {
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
