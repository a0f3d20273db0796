/*
 * Turns the arguments of `program` for several cradles into one GangRequest and hands it to
 * run_gang, whose exit status it returns. The ports are compared first, then the site settings,
 * the model and the configuration file are loaded, and only then is the request filled in. The
 * first problem found ends the command through the report, with the exit status for its kind,
 * before run_gang is called.
 */
#include "cli/gang_command.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "cli/config_io.h"
#include "cli/exit_status.h"
#include "cli/gang.h"
#include "cli/passwords.h"
#include "cli/report.h"
#include "platform/serial_ports.h"
#include "register/register_location.h"
#include "shell/program.h"
#include "workflow/batch_image.h"

namespace {

constexpr const char* group_password_variable = "PAGER_GROUP_PASSWORD";

}  // namespace

int program_on_several_cradles(const GangProgramArgs& args, const CommandContext& ctx) {
    const Report report("program", ctx.json);
    // One trace file cannot tell the cradles' lines apart.
    if (!ctx.options.trace.empty())
        return report.problem("--trace traces one cradle's line: give one --port with it", exit_usage);
    // Each port is compared with those before it, so three ports give the pairs 1-0, 2-0 and 2-1,
    // and the message names the earlier one first.
    for (std::size_t i = 0; i < ctx.options.ports.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (serial::same_port(ctx.options.ports[j], ctx.options.ports[i]))
                return report.problem("--port " + ctx.options.ports[j] + " and --port " +
                                          ctx.options.ports[i] + " are the same port: give each cradle once",
                                      exit_usage);
    load_site_settings();
    if (const std::string problem = select_model(args.model); !problem.empty())
        return report.problem(problem, exit_usage);
    if (const std::string problem = load_config_file(args.file); !problem.empty())
        return report.problem(problem, exit_bad_file);
    GangRequest request;
    request.ports = ctx.options.ports;
    request.json = ctx.json;
    // Comes before the three assignments below, so that the values from the command line are the
    // ones that stand.
    init_pgm_info(&request.settings);
    request.settings.num_pgrs = static_cast<std::int16_t>(args.count);
    request.settings.inc_value = static_cast<std::int16_t>(args.step);
    request.settings.repeat_bits = normalize_marks(static_cast<std::uint16_t>(args.marks));
    // From a file or the environment only, looked for once here: the
    // cradles cannot all ask on one terminal.
    if (!args.group_password_file.empty() || std::getenv(group_password_variable) != nullptr) {
        // A variable that is set but empty still leads here, because only its presence is tested;
        // with neither source given the group password stays empty.
        PasswordProblem problem;
        const std::optional<std::string> group =
            find_password({args.group_password_file, group_password_variable, ""}, problem);
        if (!problem.empty()) return report.problem(problem.text, problem.status);
        request.group_password = group.value_or("");
    }
    const reg::RegisterChoice choice =
        reg::choose_register(ctx.options.register_location, ctx.options.no_register);
    request.record = choice.enabled;
    request.register_location = choice.location;
    request.allow_reuse = ctx.options.allow_reuse;
    request.verify = args.verify;
    request.wait_seconds = args.wait_seconds;
    request.model = args.model;
    request.backup_dir = ctx.options.backup;
    return run_gang(request);
}
