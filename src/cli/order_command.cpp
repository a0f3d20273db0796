#include "cli/order_command.h"

#include "cli/config_io.h"
#include "cli/exit_status.h"
#include "cli/report.h"
#include "cli/work_order.h"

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

}  // namespace

int run_work_order(const WorkOrderArgs& args, const CommandContext& ctx) {
    const Report report("program", ctx.json);
    load_site_settings();
    if (const std::string problem = select_model(args.model); !problem.empty())
        return report.problem(problem, exit_usage);
    OrderBases bases(args.base);
    if (!args.base.empty())
        if (const std::string problem = load_config_file(args.base); !problem.empty())
            return report.problem(problem, exit_bad_file);
    const CheckedOrder order = check_order(args.orders, bases);
    if (!order.fatal.empty()) return report.problem(order.fatal + "; no pager was programmed", exit_bad_file);
    if (const int status = report_problems(report, args.orders, order); status != exit_ok) return status;
    report.line(args.orders + ": " + std::to_string(order.rows.size()) + " row(s), no problem");
    if (args.check_only) return exit_ok;
    return report.problem("only --check is available for an order so far", exit_usage);
}
