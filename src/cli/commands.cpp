/*
 * Holds the table of subcommands and the helpers that declare their numeric arguments. The
 * command-line front gets the table as a span; each row's declare function adds that subcommand's
 * arguments to the parser and returns what runs it. The two number checks share one strict decimal
 * reader and answer with an empty string to accept or a refusal text to reject, as CLI11 expects
 * of a validator.
 */
#include "cli/commands.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <vector>

#include "cli/config_commands.h"
#include "cli/pager_commands.h"
#include "cli/register_command.h"

std::span<const Command> commands() {
    // Static, so the returned span stays valid after the call. Rows that stop after the declare
    // function keep the defaults: a single port at most and none of the common options.
    static const Command table[] = {
        {"read", "read the pager in the cradle into a configuration file", declare_read, false,
         takes_port | takes_trace | takes_register},
        {"program",
         "program the pager(s) in the cradle from a configuration file, verifying each; "
         "several cradles at once with --port once each",
         declare_program, true, takes_port | takes_trace | takes_register | takes_backup | takes_allow_reuse},
        {"verify", "compare the pager in the cradle with a configuration file, field by field",
         declare_verify, false, takes_port | takes_trace},
        {"show", "every field of a configuration file, page by page, as the pages show it", declare_show},
        {"diff", "the fields in which two configuration files differ (exit status 1 when they do)",
         declare_diff},
        register_command,
    };
    return table;
}

namespace {

// The number a whole argument spells in decimal, or nothing.
std::optional<long> decimal(const std::string& text) {
    // Nine characters, sign included, give at most 999999999, which fits even a 32-bit long, so
    // std::stol below cannot go out of range.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    // A sign alone is refused: for "-" both i and the size are 1.
    if (i == text.size()) return std::nullopt;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    return std::stol(text);
}

}  // namespace

CLI::Validator whole_number(int lowest, int highest) {
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            const std::optional<long> value = decimal(text);
            if (value && *value >= lowest && *value <= highest) return "";
            return text + " is not a whole number from " + std::to_string(lowest) + " to " +
                   std::to_string(highest);
        },
        "");
}

CLI::Validator one_of(std::initializer_list<int> allowed) {
    std::string names;
    for (const int a : allowed) names += (names.empty() ? "" : ", ") + std::to_string(a);
    // The list is copied into the lambda because the array behind an initializer_list may be gone
    // by the time the option is parsed.
    return CLI::Validator(
        [list = std::vector<int>(allowed), names](std::string& text) -> std::string {
            const std::optional<long> value = decimal(text);
            for (const int a : list)
                if (value && *value == a) return "";
            return text + " is not one of " + names;
        },
        "");
}

void add_model_option(CLI::App& app, int& model, bool of_the_pager) {
    app.add_option("--model", model,
                   of_the_pager ? "the pager model (default: the one the pager in the cradle reports)"
                                : "the pager model the file is for (default: the first of the model menu)")
        ->type_name("ID");
}
