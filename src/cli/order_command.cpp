#include "cli/order_command.h"

#include "cli/config_io.h"
#include "cli/exit_status.h"
#include "cli/order_report.h"
#include "cli/report.h"
#include "cli/work_order.h"
#include "register/register_location.h"
#include "shell/program.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// Every problem of the order, one line (or event) each; the status to end with.
int report_problems(const Report& report, const std::string& path, const CheckedOrder& order) {
    for (const OrderProblem& p : order.problems) {
        report.line(path + ": " + problem_line(p));
        report.event({{"event", "order_problem"},
                      {"file", path},
                      {"row", p.row},
                      {"column", p.column},
                      {"message", p.text}});
    }
    report.event({{"event", "order_checked"},
                  {"file", path},
                  {"rows", order.rows.size()},
                  {"problems", order.problems.size()}});
    if (order.problems.empty()) return exit_ok;
    return report.problem(std::to_string(order.problems.size()) + " problem(s) in " + path +
                              "; no pager was programmed",
                          exit_bad_file);
}

// The register's objections, when there is a register; exit_ok or the
// status reported.
int check_with_register(const Report& report, const ProgramOptions& options, CheckedOrder& order) {
    const reg::RegisterChoice choice = reg::choose_register(options.register_location, options.no_register);
    if (!choice.enabled) return exit_ok;
    // A register file that is not there yet holds nothing: the check does not create it.
    std::error_code ec;
    if (!reg::is_server_location(choice.location) && !std::filesystem::exists(choice.location, ec))
        return exit_ok;
    try {
        const std::unique_ptr<reg::PagerRegister> r = reg::open_register(choice.location);
        check_against_register(order, *r, options.allow_reuse);
        return exit_ok;
    } catch (const reg::RegisterError& e) {
        return report.problem(std::string(e.what()) + "; no pager was programmed", exit_register);
    }
}

// The check's verdict on every row, in the report.
std::string report_check(OrderReport& report, const CheckedOrder& order) {
    for (const OrderRow& row : order.rows) {
        ReportLine line;
        line.reference = row.reference;
        line.row = row.row;
        for (const RowCodes& c : order.codes)
            if (c.row == row.row) line.codes = c.codes;
        for (const OrderProblem& p : order.problems)
            if (p.row == row.row)
                line.detail +=
                    (line.detail.empty() ? "" : "; ") + (p.column.empty() ? "" : p.column + ": ") + p.text;
        line.result = line.detail.empty() ? "checked" : "problem";
        if (const std::string why = report.put(line); !why.empty()) return why;
    }
    return "";
}

// True when both names are one file (the report must not replace the order).
bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

int run_work_order(const WorkOrderArgs& args, const CommandContext& ctx) {
    const Report report("program", ctx.json);
    if (!args.report.empty() && same_file(args.report, args.orders))
        return report.problem("--report " + args.report + " is the order file itself", exit_usage);
    load_site_settings();
    if (const std::string problem = select_model(args.model); !problem.empty())
        return report.problem(problem, exit_usage);
    OrderBases bases(args.base);
    if (!args.base.empty())
        if (const std::string problem = load_config_file(args.base); !problem.empty())
            return report.problem(problem, exit_bad_file);
    CheckedOrder order = check_order(args.orders, bases);
    if (!order.fatal.empty()) return report.problem(order.fatal + "; no pager was programmed", exit_bad_file);
    if (const int status = check_with_register(report, ctx.options, order); status != exit_ok) return status;
    OrderReport order_report(args.report);
    if (const std::string why = report_check(order_report, order); !why.empty())
        return report.problem(why, exit_bad_file);
    if (const int status = report_problems(report, args.orders, order); status != exit_ok) return status;
    report.line(args.orders + ": " + std::to_string(order.rows.size()) + " row(s), no problem");
    if (args.check_only) return exit_ok;
    return report.problem("only --check is available for an order so far", exit_usage);
}
