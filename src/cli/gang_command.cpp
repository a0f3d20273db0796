#include "cli/gang_command.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "cli/config_io.h"
#include "cli/exit_status.h"
#include "cli/gang.h"
#include "cli/report.h"
#include "link/serial_line.h"
#include "register/register_location.h"
#include "shell/program.h"
#include "workflow/batch_programming.h"

namespace {

struct GangArgs {
    std::string file;
    int model = 0;
    int count = 1;
    int step = 1;
    std::vector<int> advance;
    std::string group_password_file;
    bool yes = false;
    bool no_verify = false;
};

// The first line of `path`, at most four characters; false when unreadable.
bool read_password_file(const std::string& path, std::string& password) {
    std::ifstream in(path);
    if (!in) return false;
    std::getline(in, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    if (password.size() > 4) password.resize(4);
    return true;
}

int run_gang_program(const GangArgs& args, const CommandContext& ctx) {
    const Report report("program", ctx.json);
    // One trace file cannot tell the cradles' lines apart.
    if (ctx.options.ports.size() > 1 && !ctx.options.trace.empty())
        return report.problem("--trace traces one cradle's line: give one --port with it", exit_usage);
    load_site_settings();
    if (const std::string problem = select_model(args.model); !problem.empty())
        return report.problem(problem, exit_usage);
    if (const std::string problem = load_config_file(args.file); !problem.empty())
        return report.problem(problem, exit_bad_file);
    GangRequest request;
    request.ports = ctx.options.ports;
    if (request.ports.empty()) request.ports.push_back(link_port_path());  // $PAGER_PORT or the default
    request.json = ctx.json;
    init_pgm_info(&request.settings);
    request.settings.num_pgrs = static_cast<std::int16_t>(args.count);
    request.settings.inc_value = static_cast<std::int16_t>(args.step);
    request.settings.repeat_bits = marks_for_advance(args.step, args.advance);
    if (!args.group_password_file.empty() &&
        !read_password_file(args.group_password_file, request.group_password))
        return report.problem("cannot read the group password file " + args.group_password_file, exit_usage);
    const reg::RegisterChoice choice =
        reg::choose_register(ctx.options.register_location, ctx.options.no_register);
    request.record = choice.enabled;
    request.register_location = choice.location;
    request.allow_reuse = ctx.options.allow_reuse;
    request.verify = !args.no_verify;
    request.backup_dir = ctx.options.backup;
    return run_gang(request);
}

}  // namespace

std::uint16_t marks_for_advance(int step, const std::vector<int>& advance) {
    std::uint16_t listed = 0;
    for (const int address : advance) listed |= static_cast<std::uint16_t>(1u << (address - 1));
    if (step == 1) return advance.empty() ? 0 : normalize_marks(static_cast<std::uint16_t>(~listed & 0x03));
    return normalize_marks(advance.empty() ? 0x01 : listed);
}

CommandRun declare_gang_program(CLI::App& app) {
    auto args = std::make_shared<GangArgs>();
    app.add_option("FILE", args->file, "the configuration file to program")->required();
    add_model_option(app, args->model);
    app.add_option("--count", args->count, "how many pagers, over all the cradles (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1, 9999));
    app.add_option("--step", args->step,
                   "what the batch adds to an address from one pager to the next: 0, 1 or 8")
        ->type_name("0|1|8")
        ->check(CLI::IsMember({0, 1, 8}));
    app.add_option("--advance", args->advance,
                   "the addresses the batch advances, 1 and/or 2 (default: step 1 all, step 8 address 1)")
        ->type_name("1,2")
        ->delimiter(',')
        ->check(CLI::Range(1, 2));
    app.add_option("--group-password-file", args->group_password_file,
                   "the group password, the first line of FILE, for pagers that ask for one")
        ->type_name("FILE");
    app.add_flag("--no-verify", args->no_verify,
                 "do not read each pager back (the command line verifies by default)");
    app.add_flag("--yes", args->yes,
                 "each cradle waits for its next pager to answer (always so with several)");
    return [args](const CommandContext& ctx) { return run_gang_program(*args, ctx); };
}
