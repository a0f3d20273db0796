/*
 * Gives the programming register its subcommands: listing and showing rows, exporting a
 * configuration, reserving a free range, releasing codes and importing another register.
 * declare_register binds the options to a shared RegisterRequest and returns the function that
 * runs once parsing is over. That function settles the output format, checks --since, opens the
 * register and calls run_register_request, which passes the request to the function for the chosen
 * subcommand. Those functions write results to one stream and refusals to the other, and return
 * the exit status. A RegisterError raised while they work travels back to the returned function,
 * while other exceptions are turned into a status on the way.
 */
#include "cli/register_command.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "cli/exit_status.h"
#include "cli/report.h"
#include "cli/stored_text.h"
#include "image/family.h"
#include "platform/files.h"
#include "register/register_location.h"
#include "register/sqlite_register.h"
#include "shell/program.h"
#include "tui/file_open_close.h"

namespace {

using reg::Record;

std::string seven_digits(std::uint32_t code) {
    char text[16];
    // The precision sets the least number of digits: 1234 becomes 0001234, and 2097151, the
    // highest address, fills all seven.
    std::snprintf(text, sizeof text, "%.7u", code);
    return text;
}

// "passed", "FAILED <step>", "not finished" (ended before its results came in).
std::string result_text(const Record& r) {
    // Comes first, because a programming run that was cut short may hold steps that all passed.
    // Other actions are not held to the finished mark.
    if (!r.finished && r.action == reg::Action::program) return "not finished";
    // Zero counts as a failure as well as negative codes, and the first such step names the result
    // even if later ones failed too.
    for (const reg::StepResult& s : r.steps)
        if (s.result <= 0) return "FAILED " + s.step;
    // Reached only when no step failed. An empty verification adds nothing, so such a row reads as
    // passed.
    if (!r.verification.empty() && r.verification != "passed") return "verify " + r.verification;
    return "passed";
}

// Address as listed: seven digits, "*" when the batch advanced it.
std::string address_text(const reg::AddressEntry& a) {
    // A cap code of 0 marks an unused address; the dashes are as wide as a real code.
    if (a.cap_code == 0) return "-------";
    return seven_digits(a.cap_code) + (a.advanced ? "*" : "");
}

std::string function_text(const reg::AddressEntry& a) {
    if (a.cap_code == 0) return "";
    // A negative function stands for all four letters. Otherwise 0 gives A and 3 gives D.
    if (a.function < 0) return "A-D";
    return std::string(1, static_cast<char>('A' + a.function));
}

std::string batch_text(const Record& r) {
    // Pager 3 of batch X reads X/3; a row outside a batch gets a dash so that its column is not
    // blank.
    return r.batch_id.empty() ? "-" : r.batch_id + "/" + std::to_string(r.batch_pager);
}

nlohmann::json to_json(const Record& r) {
    nlohmann::json addresses = nlohmann::json::array();
    // Unused addresses stay in the array with cap code 0 and an empty function, so each row has
    // the same number of entries.
    for (int slot = 0; slot < reg::address_count; ++slot) {
        const reg::AddressEntry& a = r.addresses[slot];
        addresses.push_back({{"address", slot + 1},
                             {"cap_code", a.cap_code},
                             {"function", function_text(a)},
                             {"advanced", a.advanced}});
    }
    // The raw result codes go out here, while the result field below carries the summary worked
    // out by result_text.
    nlohmann::json steps = nlohmann::json::array();
    for (const reg::StepResult& s : r.steps)
        steps.push_back({{"step", utf8_for_json(s.step)}, {"result", s.result}});
    // Texts pass through utf8_for_json because the JSON writer throws on bytes that are not UTF-8,
    // and one bad row would then end the whole listing.
    return {{"event", "row"},
            {"row", r.row},
            {"time", utf8_for_json(r.time)},
            {"host", utf8_for_json(r.host)},
            {"login", utf8_for_json(r.login)},
            {"program", utf8_for_json(r.program)},
            {"model", r.model},
            {"port", utf8_for_json(r.port)},
            {"action", reg::action_name(r.action)},
            {"addresses", addresses},
            {"steps", steps},
            {"result", utf8_for_json(result_text(r))},
            {"verification", utf8_for_json(r.verification)},
            {"backup_file", utf8_for_json(r.backup_file)},
            {"batch_id", utf8_for_json(r.batch_id)},
            {"batch_pager", r.batch_pager},
            {"released_time", utf8_for_json(r.released_time)},
            {"released_by", utf8_for_json(r.released_by)},
            {"reference", utf8_for_json(r.order_reference)},
            {"order", utf8_for_json(r.order_key)}};
}

// One row as a JSON line: every text of it valid, what is not ASCII as \u
// escapes.
std::string json_line(const Record& r) { return to_json(r).dump(-1, ' ', true); }

void list_csv(const std::vector<Record>& rows, std::ostream& out) {
    // The column names must keep the order in which the loop below writes its values; a field
    // added in one place has to be added in the other. The lines end in CR and LF, the usual form
    // for CSV.
    out << "row,time,host,login,program,model,port,action";
    for (int slot = 1; slot <= reg::address_count; ++slot)
        out << ",address" << slot << ",function" << slot << ",advanced" << slot;
    out << ",result,verification,backup_file,batch_id,batch_pager,released_time,reference,order\r\n";
    for (const Record& r : rows) {
        // The csv_field call stands outermost so that it works on the text exactly as it will be
        // written, after printable has changed it.
        out << r.row << ',' << csv_field(printable(r.time)) << ',' << csv_field(printable(r.host)) << ','
            << csv_field(printable(r.login)) << ',' << csv_field(printable(r.program)) << ',' << r.model
            << ',' << csv_field(printable(r.port)) << ',' << reg::action_name(r.action);
        // An unused address still writes its three fields, 0, nothing and 0, or the columns after
        // it would shift to the left.
        for (const reg::AddressEntry& a : r.addresses)
            out << ',' << a.cap_code << ',' << function_text(a) << ',' << (a.advanced ? 1 : 0);
        out << ',' << csv_field(printable(result_text(r))) << ',' << csv_field(printable(r.verification))
            << ',' << csv_field(printable(r.backup_file)) << ',' << csv_field(printable(r.batch_id)) << ','
            << r.batch_pager << ',' << csv_field(printable(r.released_time)) << ','
            << csv_field(printable(r.order_reference)) << ',' << csv_field(printable(r.order_key)) << "\r\n";
    }
}

void list_table(const std::vector<Record>& rows, std::ostream& out) {
    char line[256];
    // The widths here and in the row format below must agree. The address column of 47 holds six
    // codes of seven digits with five spaces between them; an asterisk on each makes it wider and
    // moves the result to the right.
    std::snprintf(line, sizeof line, "%5s  %-20s  %-12s  %-8s  %-7s  %-10s  %-47s  %s\n", "ROW", "TIME (UTC)",
                  "HOST", "LOGIN", "ACTION", "BATCH", "ADDRESSES (* advanced by the batch)", "RESULT");
    out << line;
    for (const Record& r : rows) {
        std::string addresses;
        for (const reg::AddressEntry& a : r.addresses)
            addresses += (addresses.empty() ? "" : " ") + address_text(a);
        std::string result = result_text(r);
        // Added to the result and not given a column: a released row keeps the outcome its
        // programming had.
        if (!r.released_time.empty()) result += ", released";
        std::snprintf(line, sizeof line, "%5lld  %-20s  %-12s  %-8s  %-7s  %-10s  %-47s  %s\n",
                      static_cast<long long>(r.row), printable(r.time).c_str(), printable(r.host).c_str(),
                      printable(r.login).c_str(), reg::action_name(r.action),
                      printable(batch_text(r)).c_str(), addresses.c_str(), printable(result).c_str());
        out << line;
    }
}

void show(const Record& r, std::ostream& out) {
    out << "Row:           " << r.row << "\n"
        << "Time (UTC):    " << printable(r.time) << "\n"
        << "Workstation:   " << printable(r.host) << "\n"
        << "Operator:      " << printable(r.login) << "\n"
        << "Program:       " << printable(r.program) << ", model " << r.model << "\n"
        << "Port:          " << printable(r.port) << "\n"
        << "Action:        " << reg::action_name(r.action) << "\n"
        << "Batch:         "
        << (r.batch_id.empty() ? "none" : printable(r.batch_id) + ", pager " + std::to_string(r.batch_pager))
        << "\n";
    // The slots count from 0 in the record and from 1 for the reader, as in the CSV and JSON
    // forms.
    for (int slot = 0; slot < reg::address_count; ++slot) {
        const reg::AddressEntry& a = r.addresses[slot];
        out << "Address " << slot + 1 << ":     ";
        if (a.cap_code == 0) {
            out << "-------\n";
            continue;
        }
        out << seven_digits(a.cap_code) << "  function " << function_text(a) << "  "
            << (a.advanced ? "advanced (individual)" : "kept (group)") << "\n";
    }
    for (const reg::StepResult& s : r.steps)
        out << "Step:          " << printable(s.step) << ": " << (s.result > 0 ? "Passed" : "FAILED") << "\n";
    // The same summary as in the listings, so a row whose steps all passed can still read as not
    // finished or as a failed verification.
    out << "Result:        " << printable(result_text(r)) << "\n";
    if (!r.verification.empty()) out << "Verification:  " << printable(r.verification) << "\n";
    if (!r.backup_file.empty()) out << "Backup:        " << printable(r.backup_file) << "\n";
    if (!r.released_time.empty())
        out << "Released:      " << printable(r.released_time) << " by " << printable(r.released_by) << "\n";
}

int list(const RegisterRequest& q, reg::PagerRegister& reg, std::ostream& out) {
    // Filters that were not given are passed on empty, and the cap code as an optional without a
    // value. The four stand in the order the register's filter declares them, three of them plain
    // texts that the compiler could not tell apart if swapped.
    const std::vector<Record> rows = reg.list({q.cap_code, q.since, q.batch_id, q.reference});
    if (q.format == RegisterRequest::Format::csv) {
        list_csv(rows, out);
    } else if (q.format == RegisterRequest::Format::json) {
        // One object to a line, with no array around them, so a reader can take the rows one by
        // one.
        for (const Record& r : rows) out << json_line(r) << "\n";
    } else {
        list_table(rows, out);
    }
    // Finding no row is not a failure: the table and the CSV then consist of their headings and
    // the JSON form prints nothing.
    return exit_ok;
}

// A missing row is told on the error stream, so a program reading JSON from the output gets either
// one object or nothing.
int show_row(const RegisterRequest& q, reg::PagerRegister& reg, std::ostream& out, std::ostream& err) {
    const std::optional<Record> r = reg.find(q.row);
    if (!r) {
        err << "The register holds no row " << q.row << ".\n";
        return exit_failed;
    }
    if (q.format == RegisterRequest::Format::json)
        out << json_line(*r) << "\n";
    else
        show(*r, out);
    return exit_ok;
}

// The row to export: by number, or the last programming of a reference.
std::optional<Record> row_to_export(const RegisterRequest& q, reg::PagerRegister& reg) {
    // An empty reference means that the row number was given, since the command line demands
    // exactly one of the two.
    if (q.reference.empty()) return reg.find(q.row);
    std::vector<Record> rows = reg.list({std::nullopt, "", "", q.reference});
    // Rows of other actions carry the reference too, but an export by reference is meant to give
    // what was programmed, so they are dropped before the last one is taken.
    std::erase_if(rows, [](const Record& r) { return r.action != reg::Action::program; });
    if (rows.empty()) return std::nullopt;
    // The register lists the oldest row first, so the last element is the newest programming.
    return rows.back();
}

int export_row(const RegisterRequest& q, reg::PagerRegister& reg, std::ostream& err) {
    const std::optional<Record> r = row_to_export(q, reg);
    if (!r) {
        if (q.reference.empty())
            err << "The register holds no row " << q.row << ".\n";
        else
            err << "The register holds no pager programmed for reference " << q.reference << ".\n";
        return exit_failed;
    }
    // The configuration may hold the pager's write password.
    ReplacementFile file = create_replacement(q.output.c_str(), files::Access::owner_only);
    // An empty text means that the file was written. Any failure, in creating the file or in
    // writing it, is reported from this one place.
    if (const std::string failure = write_replacement(file, r->config); !failure.empty()) {
        err << "Cannot write " << q.output << ": " << failure << ".\n";
        return exit_bad_file;
    }
    if (r->password_set)
        err << "Row " << q.row << " set a write password, which the register does not keep: line 15 of "
            << q.output << " is empty; type the password in the editor before programming from it.\n";
    return exit_ok;
}

int next_free(const RegisterRequest& q, reg::PagerRegister& reg, std::ostream& out, std::ostream& err) {
    // This changes the register: the range found is reserved for a time, so that a second
    // workstation asking meanwhile is not given the same one.
    const std::uint32_t start = reg.reserve_next_free(q.count, q.step, q.from, reg::reservation_seconds);
    // Zero can stand for "none found" because it is never a usable start address; the lowest is 8.
    if (start == 0) {
        err << "No batch of " << q.count << " with step " << q.step << " fits from " << q.from
            << " up to 2097151.\n";
        return exit_failed;
    }
    // The last pager is count - 1 steps after the first: a start of 100 with 10 pagers and a step
    // of 8 ends at 100 + 9 * 8 = 172.
    const std::uint32_t last = start + static_cast<std::uint32_t>((q.count - 1) * q.step);
    if (q.format == RegisterRequest::Format::json)
        out << nlohmann::json{{"event", "range"},
                              {"start", start},
                              {"last", last},
                              {"count", q.count},
                              {"step", q.step}}
                   .dump()
            << "\n";
    else
        out << start << "\n";
    return exit_ok;
}

int release(const RegisterRequest& q, reg::PagerRegister& reg, std::ostream& out, std::ostream& err) {
    // One code is enough to name the pager; the answer lists the codes that were freed, which may
    // be more than the one asked for.
    const std::vector<std::uint32_t> codes = reg.release(q.release_code);
    if (codes.empty()) {
        err << seven_digits(q.release_code) << " is not held by any pager.\n";
        return exit_failed;
    }
    if (q.format == RegisterRequest::Format::json) {
        out << nlohmann::json{{"event", "released"}, {"released", codes}}.dump() << "\n";
        return exit_ok;
    }
    out << "Released";
    for (const std::uint32_t code : codes) out << ' ' << seven_digits(code);
    out << "\n";
    return exit_ok;
}

int import_file(const RegisterRequest& q, reg::PagerRegister& reg, std::ostream& out, std::ostream& err) {
    // An existing register file only: opening a FIFO would wait for ever,
    // and a name that is not there would be made into an empty register.
    const int fd = files::open_regular_for_reading(q.import_from.c_str(), files::no_cap);
    if (fd < 0) {
        err << q.import_from << ": " << files::read_failure_reason(errno, files::no_cap) << "\n";
        return exit_register;
    }
    ::close(fd);
    // Declared outside the try so that only the opening is guarded here. An error during the
    // import itself goes on to the caller, which reports it with the program's name.
    std::unique_ptr<reg::PagerRegister> from;
    try {
        from = reg::open_sqlite_copy(q.import_from);  // the source is never changed
    } catch (const reg::RegisterError& e) {
        err << e.what() << "\n";
        return exit_register;
    }
    // The file's register is the source and the open one the target, and swapping the two would
    // write into the copy.
    const reg::ImportReport report = reg::import_register(*from, reg);
    if (q.format == RegisterRequest::Format::json) {
        nlohmann::json others = nlohmann::json::array();
        for (const reg::Holding& h : report.codes_held_by_others)
            others.push_back({{"cap_code", h.cap_code}, {"row", h.row}});
        out << nlohmann::json{{"event", "imported"},
                              {"rows_added", report.rows_added},
                              {"rows_there", report.rows_there},
                              {"rows_refused", report.rows_refused},
                              {"codes_held", report.codes_held},
                              {"held_by_others", others}}
                   .dump()
            << "\n";
    } else {
        out << "Imported " << report.rows_added << " rows (" << report.rows_there << " were there already); "
            << report.codes_held << " cap codes held.\n";
        if (report.rows_refused > 0)
            out << report.rows_refused
                << " rows without a uid, time, workstation or login were not imported.\n";
        for (const reg::Holding& h : report.codes_held_by_others)
            out << seven_digits(h.cap_code) << " is held by row " << h.row << " (" << h.host << ", " << h.time
                << ") and stays so.\n";
    }
    // Codes already held here keep their holder, and the rows are imported all the same. The
    // status exit_reuse tells a script that some codes are disputed although the import went
    // through.
    return report.codes_held_by_others.empty() ? exit_ok : exit_reuse;
}

// "YYYY-MM-DD", optionally followed by a time "THH:MM[:SS]" (or a space
// instead of the T), as the register's times begin.
bool valid_since(std::string& text) {
    // Changes the caller's text, so that the later comparison with the register's times sees the T
    // form: "2024-05-01 08:30" becomes "2024-05-01T08:30".
    if (text.size() > 10 && text[10] == ' ') text[10] = 'T';
    static const char pattern[] = "dddd-dd-ddTdd:dd:dd";
    // The lengths are those of a date, a date with hours and minutes, and one with seconds too.
    // The test also keeps the loop below inside the pattern, which has 19 characters.
    if (text.size() != 10 && text.size() != 16 && text.size() != 19) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A d in the pattern asks for a digit, and any other character must match itself. A text
        // of 10 characters is compared with the date part alone.
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
    }
    return true;
}

CommandRun declare_register(CLI::App& app) {
    // The parser writes into these objects through references and the returned function reads them
    // later, so they are shared and not local. The flag and the cap code are kept apart from the
    // request because they need a decision first: which format wins, and whether the option was
    // given at all.
    auto request = std::make_shared<RegisterRequest>();
    auto csv_flag = std::make_shared<bool>(false);
    auto cap_code = std::make_shared<std::uint32_t>(0);
    // Exactly one subcommand has to be named, otherwise the parser refuses the line before
    // anything runs.
    app.require_subcommand(1);
    const auto sub = [&app](const char* name, const char* summary) {
        CLI::App* s = app.add_subcommand(name, summary);
        s->fallthrough();  // the program's options and --json may follow
        return s;
    };
    CLI::App* list_cmd = sub("list", "list the rows, oldest first");
    CLI::Option* cap_option =
        list_cmd->add_option("--cap-code", *cap_code, "only rows with this cap code")->type_name("N");
    list_cmd->add_option("--since", request->since, "only rows at or after this UTC date")->type_name("DATE");
    list_cmd->add_option("--batch", request->batch_id, "only the rows of this batch")->type_name("ID");
    list_cmd->add_option("--reference", request->reference, "only the rows of this work order reference")
        ->type_name("REFERENCE");
    list_cmd->add_flag("--csv", *csv_flag, "comma-separated values");
    CLI::App* show_cmd = sub("show", "show one row");
    show_cmd->add_option("ROW", request->row, "the row number")->required();
    CLI::App* export_cmd = sub("export", "write the configuration of a row to a configuration file");
    CLI::Option* export_row_option = export_cmd->add_option("ROW", request->row, "the row number");
    export_cmd
        ->add_option("--reference", request->reference,
                     "instead of ROW: the last pager programmed for this work order reference")
        ->type_name("REFERENCE")
        ->excludes(export_row_option);
    // Counts -o and one of ROW and --reference. As those two exclude each other and -o is
    // required, leaving out both is refused here as well.
    export_cmd->require_option(2);
    export_cmd->add_option("-o", request->output, "the configuration file")->required()->type_name("FILE");
    CLI::App* free_cmd = sub("next-free", "the first start address of a batch that meets no held or reserved "
                                          "cap code, reserved for that batch");
    free_cmd->add_option("--count", request->count, "pagers in the batch")
        ->required()
        ->check(CLI::Range(1, 9999));
    // Only the steps 1 and 8 are accepted; with the count limited to 9999, the product worked out
    // in next_free stays far within an int.
    free_cmd->add_option("--step", request->step, "address step")->required()->check(CLI::IsMember({1, 8}));
    free_cmd->add_option("--from", request->from, "the lowest start address (default 8)")
        ->type_name("ADDRESS")
        ->check(CLI::Range(0, 2097151));
    CLI::App* release_cmd = sub("release", "a pager given back: its cap codes may be used again");
    release_cmd->add_option("CAP", request->release_code, "a cap code the pager holds")->required();
    CLI::App* import_cmd =
        sub("import", "copy a workstation's register file into this register, each row once");
    import_cmd->add_option("FILE", request->import_from, "the register file")->required();

    // What was chosen is taken down while the command line is parsed: the
    // parser and its options are gone by the time the command runs.
    using What = RegisterRequest::What;
    const std::pair<CLI::App*, What> names[] = {
        {list_cmd, What::list},      {show_cmd, What::show},       {export_cmd, What::export_row},
        {free_cmd, What::next_free}, {release_cmd, What::release}, {import_cmd, What::import_file}};
    // The init-capture copies the value out of the structured binding, since the callback runs
    // after this loop has ended.
    for (const auto& [cmd, what] : names) cmd->callback([request, what = what] { request->what = what; });
    // Replaces the callback the loop has just set for list, so it must come after the loop and set
    // the subcommand itself. Asking the option for its count is what tells a cap code of 0 typed
    // by the user from none at all.
    list_cmd->callback([request, cap_code, cap_option] {
        request->what = What::list;
        if (cap_option->count() > 0) request->cap_code = *cap_code;
    });

    return [request, csv_flag](const CommandContext& context) -> int {
        // Works on a copy, so the changes to the format and to the date do not reach the shared
        // request.
        RegisterRequest q = *request;
        // The program's --json wins over --csv when both are given.
        if (context.json)
            q.format = RegisterRequest::Format::json;
        else if (*csv_flag)
            q.format = RegisterRequest::Format::csv;
        const std::string program = this_family().program_name;
        // Checked before the register is opened, so a mistyped date is refused as bad usage
        // without touching the register.
        if (!q.since.empty() && !valid_since(q.since)) {
            std::cerr << program << " register list: --since needs a date YYYY-MM-DD (see " << program
                      << " register --help)\n";
            return exit_usage;
        }
        const reg::RegisterChoice choice =
            reg::choose_register(context.options.register_location, context.options.no_register);
        if (!choice.enabled) {
            std::cerr << program << ": the register is turned off (--no-register).\n";
            return exit_register;
        }
        // Covers both opening the register and working with it, so either failure ends in the same
        // message form and the same status.
        try {
            const std::unique_ptr<reg::PagerRegister> r = reg::open_register(choice.location);
            return run_register_request(q, *r, std::cout, std::cerr);
        } catch (const reg::RegisterError& e) {
            std::cerr << program << ": " << e.what() << "\n";
            return exit_register;
        }
    };
}

int run_request(const RegisterRequest& request, reg::PagerRegister& reg, std::ostream& out,
                std::ostream& err) {
    using What = RegisterRequest::What;
    // There is no default branch, so a compiler can warn when a new subcommand lacks its case. A
    // request that names none falls through to the usage message.
    switch (request.what) {
    case What::list: return list(request, reg, out);
    case What::show: return show_row(request, reg, out, err);
    case What::export_row: return export_row(request, reg, err);
    case What::next_free: return next_free(request, reg, out, err);
    case What::release: return release(request, reg, out, err);
    case What::import_file: return import_file(request, reg, out, err);
    case What::none: break;
    }
    err << "register: name one of list, show, export, next-free, release, import.\n";
    return exit_usage;
}

}  // namespace

int run_register_request(const RegisterRequest& request, reg::PagerRegister& reg, std::ostream& out,
                         std::ostream& err) {
    // The handler for RegisterError stands first so that such an error reaches the caller
    // unchanged, whatever it derives from; the second handler turns the remaining standard
    // exceptions, such as one from the JSON writer, into a message and a status.
    try {
        return run_request(request, reg, out, err);
    } catch (const reg::RegisterError&) {
        throw;
    } catch (const std::exception& e) {  // nothing a row holds may end the program unannounced
        err << "register: " << e.what() << "\n";
        return exit_register;
    }
}

const Command register_command{
    "register", "what the programming register holds: list, show, export, next-free, release, import",
    declare_register, false, takes_register};
