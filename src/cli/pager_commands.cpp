/*
 * Declares the read, program and verify commands and carries them out. Each declaration binds its
 * options to an argument struct and returns a function that runs the command once the command line
 * is parsed. A run settles arguments, model, files and given passwords first and opens the cradle
 * port only after that, so that a mistake is reported before a pager is touched. The model and the
 * configuration are state shared by the whole program, which is why the steps must keep their
 * order. Problems go out through a Report, and their exit status is what the command returns.
 */
#include "cli/pager_commands.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/config_io.h"
#include "cli/exit_status.h"
#include "cli/gang_command.h"
#include "cli/order_command.h"
#include "cli/pager_run.h"
#include "cli/passwords.h"
#include "cli/report.h"
#include "image/family.h"
#include "link/serial_line.h"
#include "platform/interrupts.h"
#include "platform/line_prompt.h"
#include "platform/notes.h"
#include "platform/terminal.h"
#include "register/register_location.h"
#include "shell/program.h"
#include "workflow/pager_entry.h"
#include "workflow/register_hooks.h"

namespace {

constexpr const char* password_variable = "PAGER_PASSWORD";
constexpr const char* group_password_variable = "PAGER_GROUP_PASSWORD";

// What every command that talks to a pager takes.
struct PagerArgs {
    int model = 0;
    int wait_seconds = 30;
};

void add_pager_options(CLI::App& app, PagerArgs& args) {
    add_model_option(app, args.model, true);
    app.add_option("--wait", args.wait_seconds, "seconds to wait for a pager to answer (default 30)")
        ->type_name("SECONDS")
        ->check(whole_number(1, 24 * 3600));
}

struct ReadArgs {
    PagerArgs pager;
    std::string output;
    std::string password_file;
};

struct ProgramArgs {
    PagerArgs pager;
    std::string file;
    int count = 1;
    int step = 1;
    // Giving --advance replaces this whole list: "--advance 2" leaves address 1 out.
    std::vector<int> advance{1, 2};
    bool no_verify = false;
    bool yes = false;
    std::string group_password_file;
    std::string orders;
    bool check = false;
    std::string report;
    std::vector<std::string> redo;
};

struct VerifyArgs {
    PagerArgs pager;
    std::string file;
    std::string password_file;
};

// The programming register around the command, as the editor keeps it.
class Recording {
public:
    explicit Recording(const ProgramOptions& o)
        : choice_(reg::choose_register(o.register_location, o.no_register)), decisions_(o.allow_reuse),
          hooks_(choice_.location, decisions_), installed_(choice_.enabled ? &hooks_ : nullptr) {}
    // installed_ was given the address of this object's hooks_, so the object must be neither
    // copied nor moved.
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Why the register cannot be used, "" when it can (or is off): the
    // command stops before the pager, as a programming does.
    std::string problem() {
        if (!choice_.enabled) return {};
        try {
            // Opening the register here brings a fault out as a message at a point where the
            // command can still stop. Only a RegisterError is turned into text; other exceptions
            // pass through.
            hooks_.open_register();
            return {};
        } catch (const reg::RegisterError& e) {
            return e.what();
        }
    }
    // The register failed to record what was done.
    bool failed() const { return hooks_.refused_for_fault(); }

private:
    // The order of these members matters. hooks_ is built from choice_ and decisions_, and
    // installed_ points to hooks_, so each must come after what it uses. Destruction runs the
    // other way round, which ends the installation while the hooks still exist.
    reg::RegisterChoice choice_;
    CommandLineDecisions decisions_;
    RegisterHooks hooks_;
    InstalledHooks installed_;
};

// Settings, model and the wait; exit_ok or the status reported.
int prepare(const Report& report, const PagerArgs& args) {
    load_site_settings();
    if (const std::string problem = select_model(args.model); !problem.empty())
        return report.problem(problem, exit_usage);
    set_entry_wait(std::chrono::seconds(args.wait_seconds));
    return exit_ok;
}

// One line: why the port failed and, when it helps, the ports there are.
int port_problem(const Report& report) {
    // Without an error text, the path of the port at least tells the user which one was tried.
    const std::string why = port_error().empty() ? link_port_path() : port_error();
    // The problem line below tells the error and the hint itself, so notes with the same texts are
    // dropped.
    notes::forget("port not ready: " + port_error());
    notes::forget(port_hint());
    return report.problem(
        "cannot open the port " + why + (port_hint().empty() ? "" : " (" + port_hint() + ")"), exit_port);
}

int run_read(const ReadArgs& args, const CommandContext& ctx) {
    const Report report("read", ctx.json);
    const std::string output = args.output.empty() ? this_family().default_file_name : args.output;
    if (!has_family_extension(output))
        return report.problem("-o " + output + ": the name must end in " + this_family().file_extension,
                              exit_usage);
    // The status comes back already reported, so it is passed on without another message.
    if (const int status = prepare(report, args.pager); status != exit_ok) return status;
    // A password a file or the variable gives is checked before the pager is
    // entered; one typed is asked only when the pager wants it.
    PasswordWhenAsked password({args.password_file, password_variable, "Pager password: "});
    if (const PasswordProblem& problem = password.check_given(); !problem.empty())
        return report.problem(problem.text, problem.status);
    const SignalsUnwind signals;
    // Declared outside the try block, so that the hooks outlive the port and stay installed for as
    // long as a pager can be talked to.
    Recording recording(ctx.options);
    if (const std::string problem = recording.problem(); !problem.empty())
        return report.problem(problem + " Nothing was read.", exit_register);
    try {
        // Belongs to the try block: whether the work ends by a return or by an interrupt, the port
        // is destroyed on the way out, and before the catch below reports.
        const CradlePort port;
        if (!port.ready()) return port_problem(report);
        CommandLineProgress progress(report);
        const EntryWaitKeyboard keyboard;
        // The callback can only answer "no password", be it that none was given or that getting it
        // failed. The reason stays in the password object, where it is looked up after the entry.
        const auto current_password = [&]() -> std::optional<std::string> {
            std::optional<std::string> given = password.get();
            if (!password.problem().empty()) return std::nullopt;
            return given;
        };
        const EnteredPager entered = enter_pager({PasswordUse::current, current_password}, progress);
        // Asked before the entry's own result: a password file that cannot be used also leaves the
        // pager without an answer, and the user should hear of the file and not of the pager.
        if (const PasswordProblem& problem = password.problem(); !problem.empty())
            return report.problem(problem.text, problem.status);
        if (entered.no_password)
            return report.problem("the pager asks for its password: give --password-file FILE or " +
                                      std::string(password_variable),
                                  exit_password);
        int rc = entered.result;
        if (rc < 0) return report.problem(link_problem(rc), status_for_link_result(rc));
        // Read and saved as the model the pager is.
        if (const std::string wrong = take_pagers_model(args.pager.model); !wrong.empty())
            return report.problem(wrong, exit_wrong_model);
        rc = read_pager(progress);
        // Comes before the test of rc, so that a failed read is reported to it as well as a good
        // one.
        report_pager_read(rc);
        if (rc < 0)
            return report.problem("the read failed: " + step_problem(progress.last_failed(), rc),
                                  exit_failed);
        if (const std::string problem = save_config_file(output); !problem.empty())
            return report.problem(problem, exit_bad_file);
        report.line("Saved " + output);
        report.event({{"event", "saved"}, {"file", output}});
        // The file is already written at this point and stays. The exit status still tells a
        // script that the register lacks the entry.
        if (recording.failed()) return report.problem("the read was saved but not recorded", exit_register);
        return exit_ok;
    } catch (const term::Interrupted& e) {
        report.problem("interrupted; nothing was saved", e.exit_status());
        return e.exit_status();
    }
}

unsigned marks_for(const ProgramArgs& args) {
    unsigned advancing = 0;
    // Address 1 is bit 0 and address 2 is bit 1, so the list 1,2 gives 3. A number given twice
    // sets the same bit again and changes nothing.
    for (const int a : args.advance) advancing |= 1u << (a - 1);
    // Step 8 advances the marked addresses; step 1 the unmarked ones (a mark
    // repeats the address), as the editor's batch questions have it.
    return args.step == 1 ? (~advancing & 3u) : advancing;
}

int run_program(const ProgramArgs& args, const CommandContext& ctx) {
    // Checked ahead of the branches below, so that a group password that cannot be used stops an
    // order, several cradles and a plain batch alike.
    PasswordWhenAsked group({args.group_password_file, group_password_variable, "Group password: "});
    if (const PasswordProblem& problem = group.check_given(); !problem.empty())
        return Report("program", ctx.json).problem(problem.text, problem.status);
    // An order takes precedence over the batch options: count, step and advance are not handed on,
    // as the rows say what each pager gets. The values go in by position, so they must follow the
    // order of the struct's fields.
    if (!args.orders.empty())
        return run_work_order({args.orders, args.file, args.pager.model, args.check, args.report, args.redo,
                               !args.no_verify, !args.yes && prompt::terminal_present(),
                               args.pager.wait_seconds, args.group_password_file},
                              ctx);
    if (args.check)
        return Report("program", ctx.json).problem("--check checks an order: give --orders FILE", exit_usage);
    // The parser cannot demand the file, because an order may do without it. This is where a plain
    // batch does.
    if (args.file.empty())
        return Report("program", ctx.json)
            .problem("give the configuration FILE to program (or --orders)", exit_usage);
    // Several ports mean one batch spread over cradles. The group password goes along as its file
    // name, not as the object checked above.
    if (ctx.options.ports.size() > 1)
        return program_on_several_cradles({args.file, args.pager.model, args.count, args.step,
                                           marks_for(args), !args.no_verify, args.group_password_file,
                                           args.pager.wait_seconds},
                                          ctx);
    const Report report("program", ctx.json);
    if (const int status = prepare(report, args.pager); status != exit_ok) return status;
    // Follows prepare, so that the model is selected when the configuration is loaded.
    if (const std::string problem = load_config_file(args.file); !problem.empty())
        return report.problem(problem, exit_bad_file);
    BatchJob job;
    job.model = args.pager.model;
    job.count = args.count;
    job.step = args.step;
    job.marks = marks_for(args);
    job.verify = !args.no_verify;
    job.backup_dir = ctx.options.backup;
    // Without a terminal there is nobody to ask, so a script runs on as if --yes had been given.
    job.ask_between = !args.yes && prompt::terminal_present();
    // Only a pointer is handed over. The password object belongs to this function and outlives the
    // batch.
    job.group_password = &group;
    const SignalsUnwind signals;
    Recording recording(ctx.options);
    if (const std::string problem = recording.problem(); !problem.empty())
        return report.problem(problem + " Nothing was read.", exit_register);
    try {
        const CradlePort port;
        if (!port.ready()) return port_problem(report);
        CommandLineProgress progress(report);
        const BatchResult result = program_batch(job, progress, report);
        // The count and the summary event go out before the status is judged. A batch of 10 that
        // stops after the third pager still says "3 of 10", followed by the problem.
        report.line(std::to_string(result.programmed) + " of " + std::to_string(job.count) +
                    " pagers programmed");
        report.event({{"event", "summary"},
                      {"programmed", result.programmed},
                      {"failed", result.failed},
                      {"of", job.count},
                      {"status", result.status}});
        if (result.status != exit_ok) return report.problem(result.problem, result.status);
        return exit_ok;
    } catch (const term::Interrupted& e) {
        report.problem("interrupted", e.exit_status());
        return e.exit_status();
    }
}

// Makes no Recording, unlike the other two commands, so a verification installs no register hooks.
int run_verify(const VerifyArgs& args, const CommandContext& ctx) {
    const Report report("verify", ctx.json);
    if (const int status = prepare(report, args.pager); status != exit_ok) return status;
    if (const std::string problem = load_config_file(args.file); !problem.empty())
        return report.problem(problem, exit_bad_file);
    std::string password;
    // Asked only from a file or the environment: a pager without a password needs none.
    if (password_given({args.password_file, password_variable, ""})) {
        PasswordProblem problem;
        const std::optional<std::string> given =
            find_password({args.password_file, password_variable, ""}, problem);
        if (!problem.empty()) return report.problem(problem.text, problem.status);
        // An empty string stands for "no password", the same as when none was given at all.
        password = given.value_or("");
    }
    const SignalsUnwind signals;
    try {
        const CradlePort port;
        if (!port.ready()) return port_problem(report);
        CommandLineProgress progress(report);
        const EntryWaitKeyboard keyboard;
        std::vector<Mismatch> mismatches;
        std::string wrong_model;
        // The callback can only accept or refuse the pager, so the reason for a refusal is kept in
        // wrong_model and reported when verify_pager returns verify_refused.
        const auto taken = [&] {
            wrong_model = take_pagers_model(args.pager.model);
            return wrong_model.empty();
        };
        const int rc = verify_pager(password, PasswordUse::current, mismatches, progress, taken);
        // The refusal and the mismatch are results of their own and are tested before the general
        // rc < 0, which would report them as link problems if their values are negative.
        if (rc == verify_refused) return report.problem(wrong_model, exit_wrong_model);
        if (rc == verify_mismatch) {
            // Starts at the second mismatch, leaving the first to verify_pager, which was given
            // the same progress. Of three mismatches the loop shows two, while the message below
            // counts all three.
            for (std::size_t i = 1; i < mismatches.size(); ++i) progress.verify_result(false, mismatches[i]);
            return report.problem("the pager differs from " + args.file + " in " +
                                      std::to_string(mismatches.size()) + " field(s)",
                                  exit_failed);
        }
        if (rc < 0) return report.problem(link_problem(rc), status_for_link_result(rc));
        report.line("The pager holds " + args.file);
        report.event({{"event", "verified"}, {"file", args.file}});
        return exit_ok;
    } catch (const term::Interrupted& e) {
        report.problem("interrupted", e.exit_status());
        return e.exit_status();
    }
}

}  // namespace

CommandRun declare_read(CLI::App& app) {
    // The options store into this struct by reference, and after this function returns only the
    // returned function owns it. That function must therefore be kept until the command line is
    // parsed, and called only after that.
    auto args = std::make_shared<ReadArgs>();
    app.add_option("-o,--output", args->output, "the configuration file to write (default the editor's)")
        ->type_name("FILE");
    app.add_option("--password-file", args->password_file,
                   "the pager's current password, first line of FILE (else $PAGER_PASSWORD, else asked)")
        ->type_name("FILE");
    add_pager_options(app, args->pager);
    return [args](const CommandContext& ctx) { return run_read(*args, ctx); };
}

CommandRun declare_program(CLI::App& app) {
    auto args = std::make_shared<ProgramArgs>();
    // Not marked as required, since --orders can take its place; run_program checks that one of
    // them is there.
    app.add_option("file", args->file,
                   "the configuration file to program (with --orders: the base of rows that name none)")
        ->type_name("FILE");
    app.add_option("--orders", args->orders,
                   "a work order: one pager per row (CSV with a header row, or JSON lines: .jsonl)")
        ->type_name("ORDER");
    app.add_flag("--check", args->check, "check the order (every row, every code) and program nothing");
    app.add_option("--redo", args->redo,
                   "with --orders: program that row again on purpose (more than once: each)")
        ->type_name("REFERENCE");
    app.add_option("--report", args->report,
                   "with --orders: what became of each row, as CSV (replaced whole)")
        ->type_name("FILE");
    app.add_option("--count", args->count, "pagers in the batch (default 1)")
        ->type_name("N")
        ->check(whole_number(1, 9999));
    app.add_option("--step", args->step, "address step from pager to pager: 0, 1 or 8 (default 1)")
        ->type_name("0|1|8")
        ->check(one_of({0, 1, 8}));
    // The delimiter lets "1,2" be given as one argument. The check on each number is what
    // marks_for relies on: it shifts by the number less one, and a 0 would make that shift
    // negative.
    app.add_option("--advance", args->advance,
                   "the addresses that advance by the step: 1, 2 or 1,2; 3 to 6 follow 2 "
                   "(default 1,2: every address, whatever the step)")
        ->type_name("LIST")
        ->delimiter(',')
        ->check(one_of({1, 2}));
    // Stored as given and turned round where the job is filled in, so that verifying is what
    // happens without the option.
    app.add_flag("--no-verify", args->no_verify, "do not read each pager back and compare it");
    app.add_flag("-y,--yes", args->yes, "do not ask between pagers: wait for the next one to answer");
    app.add_option("--group-password-file", args->group_password_file,
                   "the group password of locked pagers, first line of FILE (else $PAGER_GROUP_PASSWORD, "
                   "else asked)")
        ->type_name("FILE");
    add_pager_options(app, args->pager);
    return [args](const CommandContext& ctx) { return run_program(*args, ctx); };
}

CommandRun declare_verify(CLI::App& app) {
    auto args = std::make_shared<VerifyArgs>();
    // Required here, as nothing can stand in for it; run_verify loads it without testing for an
    // empty name.
    app.add_option("file", args->file, "the configuration file to compare with")
        ->required()
        ->type_name("FILE");
    // The help text names no third source, unlike that of read, because run_verify looks up a
    // password only when a file or the variable gives one.
    app.add_option("--password-file", args->password_file,
                   "the pager's password, first line of FILE (else $PAGER_PASSWORD)")
        ->type_name("FILE");
    add_pager_options(app, args->pager);
    return [args](const CommandContext& ctx) { return run_verify(*args, ctx); };
}
