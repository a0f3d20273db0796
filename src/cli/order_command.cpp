#include "cli/order_command.h"

#include "cli/config_io.h"
#include "cli/exit_status.h"
#include "cli/order_report.h"
#include "cli/pager_run.h"
#include "cli/passwords.h"
#include "cli/report.h"
#include "cli/work_order.h"
#include "link/serial_line.h"
#include "platform/line_prompt.h"
#include "register/register_location.h"
#include "shell/program.h"
#include "workflow/register_hooks.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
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

// What the register knows of a row's reference: the pager programmed from it
// and passed, and whether from the same cells.
struct RowHistory {
    std::optional<reg::Record> passed;  // the last one that passed
    bool same_content = false;
    std::vector<std::int64_t> rows;  // every programming of the reference
};

bool record_passed(const reg::Record& r) {
    if (r.action != reg::Action::program || !r.finished || r.steps.empty()) return false;
    if (r.verification.starts_with("different")) return false;
    return std::all_of(r.steps.begin(), r.steps.end(), [](const reg::StepResult& s) { return s.result > 0; });
}

RowHistory history_of(reg::PagerRegister* r, const OrderRow& row, const std::string& key) {
    RowHistory history;
    if (r == nullptr) return history;
    reg::Query query;
    query.reference = row.reference;
    for (reg::Record& record : r->list(query)) {
        if (record.action != reg::Action::program) continue;
        history.rows.push_back(record.row);
        if (!record_passed(record)) continue;
        history.same_content = record.order_key == key;
        history.passed = std::move(record);
    }
    return history;
}

// The codes that earlier programmings of the same reference hold are given
// back before the row is programmed again: they are that row's, not another
// pager's.
void release_own_codes(reg::PagerRegister* r, const RowHistory& history) {
    if (r == nullptr) return;
    for (const std::int64_t row : history.rows) {
        const std::optional<reg::Record> earlier = r->find(row);
        if (!earlier || !earlier->released_time.empty()) continue;
        for (const reg::AddressEntry& a : earlier->addresses) {
            if (a.cap_code == 0) continue;
            const std::vector<reg::Holding> held = r->holders({a.cap_code});
            if (!held.empty() && held.front().row == row) {
                r->release(a.cap_code);
                break;
            }
        }
    }
}

std::string order_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

ReportLine line_for(const OrderRow& row, const std::string& result, const std::string& detail) {
    ReportLine line;
    line.reference = row.reference;
    line.row = row.row;
    line.result = result;
    line.detail = detail;
    return line;
}

void fill_from_record(ReportLine& line, const reg::Record& r) {
    for (std::size_t i = 0; i < line.codes.size(); ++i) line.codes[i] = r.addresses[i].cap_code;
    line.time = r.time;
    line.cradle = r.port;
    line.workstation = r.host;
    line.register_row = r.row;
}

nlohmann::json codes_json(const std::array<std::uint32_t, 6>& codes) {
    nlohmann::json list = nlohmann::json::array();
    for (const std::uint32_t c : codes) list.push_back(c);
    return list;
}

struct OrderTally {
    int programmed = 0;
    int before = 0;
    int failed = 0;
    int changed = 0;
    int status = exit_ok;
    std::string problem;
    void fail(int s, const std::string& why) {
        if (status == exit_ok) status = s, problem = why;
    }
};

// One row on the cradle: its image, its pager, its line in the report.
ReportLine program_row(const OrderRow& row, int index, int count, const WorkOrderArgs& args,
                       const CommandContext& ctx, RegisterHooks& hooks, PasswordWhenAsked& group,
                       CommandLineProgress& progress, OrderTally& tally) {
    const std::string key = order_name(args.orders) + "#" + row.content;
    reg::PagerRegister* r = hooks.open_register();
    const RowHistory history = history_of(r, row, key);
    const bool redo = std::find(args.redo.begin(), args.redo.end(), row.reference) != args.redo.end();
    if (history.passed && !redo) {
        ReportLine line =
            line_for(row, history.same_content ? "done before" : "changed",
                     history.same_content
                         ? ""
                         : "the row changed since register row " + std::to_string(history.passed->row) +
                               " was programmed; --redo " + row.reference + " programs it again");
        fill_from_record(line, *history.passed);
        if (history.same_content) {
            ++tally.before;
        } else {
            ++tally.changed;
            tally.fail(exit_failed, "row " + std::to_string(row.row) + " (" + row.reference + ") changed");
        }
        return line;
    }
    release_own_codes(r, history);
    hooks.set_order_row(row.reference, key);
    PagerResult one =
        program_one_pager({index, count, args.verify, ctx.options.backup, &group, args.model}, progress);
    ReportLine line = line_for(row, one.status == exit_ok ? "passed" : "failed", one.problem);
    const RowCodes codes = codes_in_image(row.row);
    line.codes = codes.codes;
    if (r != nullptr) {
        reg::Query query;
        query.reference = row.reference;
        const std::vector<reg::Record> rows = r->list(query);
        if (!rows.empty() && rows.back().order_key == key) fill_from_record(line, rows.back());
    }
    if (one.status == exit_ok) {
        ++tally.programmed;
    } else {
        ++tally.failed;
        tally.fail(one.status, "row " + std::to_string(row.row) + " (" + row.reference + "): " + one.problem);
    }
    return line;
}

int program_order(const WorkOrderArgs& args, const CommandContext& ctx, const Report& report,
                  const CheckedOrder& order, OrderBases& bases, OrderReport& order_report) {
    for (const std::string& reference : args.redo)
        if (std::none_of(order.rows.begin(), order.rows.end(),
                         [&reference](const OrderRow& row) { return row.reference == reference; }))
            return report.problem(
                "--redo " + reference + ": no row of " + args.orders + " has that reference", exit_usage);
    if (ctx.options.ports.size() > 1)
        return report.problem("an order is programmed on one cradle at a time (one --port)", exit_usage);
    set_entry_wait(std::chrono::seconds(args.wait_seconds));
    const reg::RegisterChoice choice =
        reg::choose_register(ctx.options.register_location, ctx.options.no_register);
    CommandLineDecisions decisions(ctx.options.allow_reuse);
    RegisterHooks hooks(choice.location, decisions);
    const InstalledHooks installed(choice.enabled ? &hooks : nullptr);
    PasswordWhenAsked group({args.group_password_file, "PAGER_GROUP_PASSWORD", "Group password: "});
    const SignalsUnwind signals;
    OrderTally tally;
    const int count = static_cast<int>(order.rows.size());
    int index = 0;
    try {
        const CradlePort port;
        if (!port.ready()) {
            const std::string& why = port_error();
            return report.problem(
                "cannot open the port " + link_port_path() + (why.empty() ? "" : ": " + why), exit_port);
        }
        CommandLineProgress progress(report);
        bool asked_before = false;
        for (const OrderRow& row : order.rows) {
            ++index;
            bases.load_for(row);
            apply_order_row(row);
            const std::string name = "Row " + std::to_string(row.row) + " (" + row.reference + ")";
            const RowCodes codes = codes_in_image(row.row);
            report.event({{"event", "order_row"},
                          {"row", row.row},
                          {"reference", row.reference},
                          {"addresses", codes_json(codes.codes)}});
            ReportLine line;
            if (asked_before && args.ask_between &&
                !prompt::wait_for_enter("Insert the pager of " + name + " and press Enter "))
                break;
            line = program_row(row, index, count, args, ctx, hooks, group, progress, tally);
            asked_before = asked_before || line.result == "passed" || line.result == "failed";
            report.line(name + ": " + line.result + (line.detail.empty() ? "" : " (" + line.detail + ")"));
            report.event({{"event", "order_row_done"},
                          {"row", row.row},
                          {"reference", row.reference},
                          {"result", line.result},
                          {"register_row", line.register_row},
                          {"detail", line.detail}});
            if (const std::string why = order_report.put(line); !why.empty())
                return report.problem(why, exit_bad_file);
            // No pager in the cradle, or a line that does not work: the rest would fare no better.
            if (line.result == "failed" && tally.status != exit_failed) break;
        }
    } catch (const term::Interrupted& e) {
        report.line("Interrupted during row " + std::to_string(index) + " of " + std::to_string(count) +
                    "; " + std::to_string(tally.programmed) +
                    " programmed. The same order again programs the rest.");
        report.event({{"event", "interrupted"},
                      {"pager", std::max(index, 1)},
                      {"programmed", tally.programmed},
                      {"of", count}});
        report.problem("interrupted", e.exit_status());
        return e.exit_status();
    }
    report.line(std::to_string(tally.programmed) + " programmed, " + std::to_string(tally.before) +
                " done before, " + std::to_string(tally.failed) + " failed, " +
                std::to_string(tally.changed) + " changed, of " + std::to_string(count) + " rows");
    report.event({{"event", "order_summary"},
                  {"programmed", tally.programmed},
                  {"done_before", tally.before},
                  {"failed", tally.failed},
                  {"changed", tally.changed},
                  {"of", count},
                  {"status", tally.status}});
    if (tally.status != exit_ok) return report.problem(tally.problem, tally.status);
    return exit_ok;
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
    return program_order(args, ctx, report, order, bases, order_report);
}
