/*
 * Programs the pager in the cradle, alone or as one of a batch, and turns what happens into lines
 * of text, JSON events and an exit status. program_batch takes each pager's addresses from an
 * AddressDealer and calls program_one_pager, which enters the pager, checks its model and has the
 * workflow program it from the shared image. The image must therefore hold a pager's addresses
 * before that pager is entered. CommandLineProgress is handed down through these calls and reports
 * each step as it ends. Result codes below zero become a status and a sentence on the way back up,
 * and the batch keeps those of its first failure.
 */
#include "cli/pager_run.h"

#include <cstdio>

#include <unistd.h>

#include "cli/exit_status.h"
#include "image/addresses.h"
#include "link/entry.h"
#include "link/serial_line.h"
#include "platform/keyboard.h"
#include "platform/line_prompt.h"
#include "platform/terminal.h"
#include "workflow/address_advance.h"
#include "workflow/address_dealer.h"
#include "workflow/batch_image.h"
#include "workflow/pager_entry.h"
#include "workflow/pager_model.h"
#include "workflow/register_hooks.h"

namespace {

// Sets both the width of the progress bar and the record whose success lets step_result print its
// line, so it must equal the number of records the read step reports.
constexpr int message_records = 12;

// Text that is already wide enough comes back uncut, so a long label pushes its result to the
// right and loses no letters.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// The command line's keyboard: no keys, only the end of a wait for a pager.
// The entry handshake tries once a second and looks at the keyboard before
// each try; a look after a pause of more than a few seconds is the first of
// a new wait (nothing else looks at the keyboard while the steps run).
class EntryWait : public kbd::KeySource {
public:
    void set(std::chrono::milliseconds wait) { wait_ = wait; }
    // Read once key_waiting has said yes: the end of the wait looks to the handshake like an
    // operator pressing ESC.
    int read_byte() override { return kbd::ESC; }
    bool key_waiting() override {
        const auto now = Clock::now();
        // With a wait of 30 seconds and looks at 0, 1, 2 and so on, the look at 30 is the first to
        // answer yes. If the next pager's first look comes at 45, the gap of 15 exceeds 3,
        // started_ moves to 45 and that pager gets its full wait. The gap has to be measured
        // before last_look_ is overwritten.
        if (now - last_look_ > std::chrono::seconds(3)) started_ = now;
        last_look_ = now;
        return now - started_ >= wait_;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds wait_{std::chrono::seconds(30)};
    Clock::time_point started_{};
    Clock::time_point last_look_{};
};

// One object for the whole process: set_entry_wait changes the very source that EntryWaitKeyboard
// installs, and it outlives every scope that has installed it.
EntryWait& entry_wait() {
    static EntryWait wait;
    return wait;
}

nlohmann::json addresses_json(const PagerAddresses& a) {
    nlohmann::json list = nlohmann::json::array();
    // Zero ids are listed too, so that a position in the array still tells which address it is.
    for (const std::int32_t id : a.ids) list.push_back(id);
    return list;
}

std::string addresses_text(const PagerAddresses& a) {
    std::string text;
    for (const std::int32_t id : a.ids) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%07ld", static_cast<long>(id));
        // An id of 1234 shows as 0001234 and an id of 0 as seven dashes, so the addresses of
        // successive pagers line up.
        text += (text.empty() ? "" : " ") + std::string(id != 0 ? buf : "-------");
    }
    return text;
}

}  // namespace

// Only a reference to the report is kept, so the report must outlive this object. The bar depends
// on standard error alone: redirecting standard output does not turn it off.
CommandLineProgress::CommandLineProgress(const Report& report)
    : report_(report), bar_(::isatty(STDERR_FILENO) == 1) {}

void CommandLineProgress::bar(const std::string& text) const {
    if (!bar_) return;
    // The carriage return and the erase sequence replace the previous bar, which is why no newline
    // is written; without one the text needs the flush to appear at once.
    std::fprintf(stderr, "\r\033[K%s", text.c_str());
    std::fflush(stderr);
}

void CommandLineProgress::step_started(Step step, int detail) {
    if (step == Step::read_message) {
        // The detail is the number of the record about to be read, counted from 1: at 4, three are
        // done and the bar shows 3 marks and 9 blanks. It must stay within 1 to 13, since a
        // negative count would turn into a huge string length.
        const int done = detail - 1;
        bar("  " + padded(step_label(step), 20) + "[" + std::string(static_cast<std::size_t>(done), '#') +
            std::string(static_cast<std::size_t>(message_records - done), ' ') + "]");
        return;
    }
    // A step with an empty label is a silent one: it gets no bar here and no result line in
    // step_result.
    if (*step_label(step) != '\0') bar("  " + std::string(step_label(step)) + " ...");
}

void CommandLineProgress::step_result(Step step, int rc, int detail) {
    if (*step_label(step) == '\0') return;
    // The message records make one line, once the last has come or one failed.
    if (step == Step::read_message && rc > 0 && detail < message_records) return;
    // The bar has to go before the result line is printed, or both would share one line when the
    // two streams end on the same terminal.
    bar("");
    if (bar_) std::fputs("\r\033[K", stderr);
    const bool passed = rc > 0;
    // A later success does not reset this, so last_failed still names the failed step after
    // further steps have passed.
    if (!passed) last_failed_ = step;
    report_.line(padded(step_label(step), 20) + (passed ? report_.good("Passed") : report_.bad("FAILED")));
    nlohmann::json event = {
        {"event", "step"}, {"step", step_name(step)}, {"result", passed ? "passed" : "failed"}};
    // Pager 0 means that no number was set; the event then leaves the field out.
    if (pager_ > 0) event["pager"] = pager_;
    if (!passed) event["code"] = rc;
    report_.event(event);
}

// A match prints nothing here. The texts of a mismatch are in code page 437 and are converted
// first, because the JSON writer needs UTF-8.
void CommandLineProgress::verify_result(bool ok, const Mismatch& first) {
    if (ok) return;
    report_.line("  " + utf8_from_cp437(first.field) + ": sent " + utf8_from_cp437(first.sent) + ", read " +
                 utf8_from_cp437(first.read));
    nlohmann::json event = {{"event", "mismatch"},
                            {"field", utf8_from_cp437(first.field)},
                            {"sent", utf8_from_cp437(first.sent)},
                            {"read", utf8_from_cp437(first.read)}};
    if (pager_ > 0) event["pager"] = pager_;
    report_.event(event);
}

void CommandLineProgress::backup_written(const std::string& path) {
    report_.line("Backup written to " + path);
    report_.event({{"event", "backup"}, {"path", path}, {"pager", pager_}});
}

void CommandLineProgress::message(const std::string& text) {
    report_.line(text);
    report_.event({{"event", "message"}, {"text", text}});
}

void set_entry_wait(std::chrono::milliseconds wait) { entry_wait().set(wait); }

// Whatever source was installed before is remembered and put back by the destructor, so nested
// scopes must end in the reverse of the order they began in.
EntryWaitKeyboard::EntryWaitKeyboard() : before_(kbd::key_source()) { kbd::set_key_source(&entry_wait()); }
EntryWaitKeyboard::~EntryWaitKeyboard() { kbd::set_key_source(static_cast<kbd::KeySource*>(before_)); }

// Codes not listed, a wrong reply or a verify mismatch among them, become exit_failed, the one
// failure after which program_batch goes on to the next pager.
int status_for_link_result(int rc) {
    switch (rc) {
    case link_not_acknowledged: return exit_no_pager;
    case link_wrong_pager: return exit_locked;
    case link_invalid_password: return exit_password;
    default: return exit_failed;
    }
}

std::string link_problem(int rc) {
    switch (rc) {
    case link_not_acknowledged: return "no pager answers on " + link_port_path();
    case link_read_write_error: return "the pager answered the entry handshake with neither ready nor locked";
    case link_wrong_pager: return "the pager is locked, or is not a pager of this program's family";
    case link_invalid_password: return "the pager refused the password";
    case verify_mismatch: return "the pager does not hold what was written";
    default: return "the pager failed a step";
    }
}

// The first two codes mean something else after entry than during it: here a particular command
// went unanswered or was answered wrongly, so the text names the step. The rest read the same as
// in link_problem.
std::string step_problem(Step step, int rc) {
    switch (rc) {
    case link_not_acknowledged:
        return std::string("the pager did not acknowledge the ") + step_name(step) + " command";
    case link_read_write_error:
        return std::string("the pager's reply to ") + step_name(step) + " was wrong or cut short";
    default: return link_problem(rc);
    }
}

namespace {

// A pager refused by the programming register: its cap code is held by
// another pager (unless --allow-reuse), or the register failed.
int refusal_status() {
    // Other kinds of hooks make the cast yield null, and the refusal then counts as an ordinary
    // failure.
    if (const auto* recording = dynamic_cast<const RegisterHooks*>(&programming_hooks())) {
        if (recording->refused_for_conflict()) return exit_reuse;
        if (recording->refused_for_fault()) return exit_register;
    }
    return exit_failed;
}

}  // namespace

std::string take_pagers_model(int asked) {
    // The model byte belongs to the pager entered last, so this must follow a successful entry. A
    // model id of 0 means refusal, and the image is then left as it was encoded.
    const PagerModel model = model_for_pager(entry_model_byte(), asked);
    if (model.id == 0) return model.problem;
    encode_image_for_model(model.id);
    return "";
}

PagerResult program_one_pager(const PagerJob& job, CommandLineProgress& progress) {
    // Being a local object, it gives the former key source back on every return below and also
    // when an interrupt unwinds the call.
    const EntryWaitKeyboard keyboard;
    progress.set_pager(job.pager);
    PasswordWhenAsked* const group = job.group_password;
    // Nothing is returned both when no password is to be had and when the one given is unusable;
    // the checks after the entry tell the two apart by the problem kept in the group.
    const auto group_password = [group]() -> std::optional<std::string> {
        if (group == nullptr) return std::nullopt;
        std::optional<std::string> password = group->get();
        if (!group->problem().empty()) return std::nullopt;
        return password;
    };
    const EnteredPager entered = enter_pager({PasswordUse::group, group_password}, progress);
    // Tested before the general message, so that a password file that cannot be used is reported
    // with its own reason and status and not as a missing option.
    if (entered.no_password && group != nullptr && !group->problem().empty())
        return {group->problem().status, group->problem().text};
    if (entered.no_password)
        return {exit_password, "the pager asks for its group password: give --group-password-file FILE or "
                               "PAGER_GROUP_PASSWORD"};
    const int rc = entered.result;
    if (rc < 0) return {status_for_link_result(rc), link_problem(rc)};
    if (const std::string wrong = take_pagers_model(job.model); !wrong.empty())
        return {exit_wrong_model, wrong};
    PagerPlan plan;
    plan.pager = job.pager;
    plan.verify = job.verify;
    plan.backup_dir = job.backup_dir;
    plan.password = entered.password;
    plan.password_use = PasswordUse::group;
    const PagerOutcome outcome = program_entered_pager(plan, progress);
    // A refusal comes as a text and not as a result code, so it is looked at before the result.
    if (!outcome.refusal.empty()) return {refusal_status(), outcome.refusal};
    if (outcome.result < 0)
        return {outcome.result == link_invalid_password ? exit_password : exit_failed,
                std::string("failed at ") + step_name(outcome.failed_step) + ": " +
                    (outcome.result == link_invalid_password
                         ? link_problem(outcome.result)
                         : step_problem(outcome.failed_step, outcome.result))};
    return {exit_ok, ""};
}

namespace {

// An address no pager may have stops the batch before the pager that would
// get it (the first one too).
void stop_before_unusable(const AddressDealer& dealer, const Report& report, BatchResult& result) {
    if (!dealer.unusable()) return;
    const UnusableAddress& unusable = *dealer.unusable();
    char text[200];
    std::snprintf(text, sizeof text, "batch stopped before pager %d: address %d would become %07ld, %s",
                  unusable.pager, unusable.slot + 1, static_cast<long>(unusable.id),
                  is_test_code(unusable.id) ? "a code reserved for the pager's test code"
                                            : "outside the valid range 8 to 2097151");
    report.line(text);
    // Status and problem are set together and only while the status is still good, so an earlier
    // pager's failure stays the one reported.
    if (result.status == exit_ok) result.status = exit_failed, result.problem = text;
}

}  // namespace

BatchResult program_batch(const BatchJob& job, CommandLineProgress& progress, const Report& report) {
    BatchResult result;
    pgm_info pinfo;
    init_pgm_info(&pinfo);
    // Count and step are narrowed to 16 signed bits, so neither may exceed 32767.
    pinfo.num_pgrs = static_cast<std::int16_t>(job.count);
    pinfo.inc_value = static_cast<std::int16_t>(job.step);
    pinfo.repeat_bits = normalize_marks(static_cast<std::uint16_t>(job.marks));
    const ReportedBatch reported(pinfo);
    AddressDealer dealer(pinfo);
    int pager = 1;
    stop_before_unusable(dealer, report, result);
    try {
        // The loop header has no advance: the next pager is dealt at the end of the body, where
        // running out may need a report and new addresses must go into the image.
        for (std::optional<DealtPager> dealt = dealer.next(); dealt;) {
            pager = dealt->pager;
            // Nobody would learn which pagers the rest of the batch programmed.
            if (pager > 1 && standard_output_lost()) {
                if (result.status == exit_ok)
                    result.status = exit_output,
                    result.problem =
                        "standard output is gone: the batch stopped before pager " + std::to_string(pager);
                break;
            }
            if (pager > 1 && job.ask_between &&
                !prompt::wait_for_enter("Insert pager " + std::to_string(pager) + " of " +
                                        std::to_string(job.count) + " and press Enter "))
                break;
            // Read from the image and not from the dealer, so the line shows what is about to be
            // programmed. The first pager uses the addresses the image came with.
            const PagerAddresses addresses = image_addresses();
            report.line("Pager " + std::to_string(pager) + " of " + std::to_string(job.count) + ": " +
                        addresses_text(addresses));
            report.event({{"event", "pager"},
                          {"pager", pager},
                          {"of", job.count},
                          {"addresses", addresses_json(addresses)}});
            const PagerResult one = program_one_pager(
                {pager, job.count, job.verify, job.backup_dir, job.group_password, job.model}, progress);
            report.event({{"event", "pager_done"},
                          {"pager", pager},
                          {"result", one.status == exit_ok ? "programmed" : "failed"},
                          {"status", one.status}});
            if (one.status == exit_ok) {
                ++result.programmed;
            } else {
                ++result.failed;
                report.line("Pager " + std::to_string(pager) + " NOT programmed: " + one.problem);
                if (result.status == exit_ok) result.status = one.status, result.problem = one.problem;
                // No pager in the cradle, or a line that does not work: the rest would fare no better.
                if (one.status != exit_failed) break;
            }
            // Dealt after a failure too: the pager that follows a failed one gets the next
            // addresses and not the failed pager's.
            dealt = dealer.next();
            if (!dealt) stop_before_unusable(dealer, report, result);
            if (dealt && dealer.advancing()) store_ids_in_image(*dealt);
        }
    } catch (const term::Interrupted& e) {
        report.line("Interrupted during pager " + std::to_string(pager) + ": " +
                    std::to_string(result.programmed) + " of " + std::to_string(job.count) + " programmed");
        report.event({{"event", "interrupted"},
                      {"pager", pager},
                      {"programmed", result.programmed},
                      {"of", job.count}});
        // Thrown on after the tally is reported, so that the caller still sees the interrupt; the
        // counts would otherwise be lost with the result.
        throw;
    }
    return result;
}
