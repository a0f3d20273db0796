#include "workflow/pager_steps.h"

#include "image/addresses.h"
#include "image/defaults.h"
#include "image/family.h"
#include "image/inhibit_codes.h"
#include "image/pager_image.h"
#include "image/texts.h"
#include "link/clock_record.h"
#include "link/entry.h"
#include "link/read_protocol.h"
#include "link/serial_line.h"
#include "link/write_protocol.h"
#include "platform/files.h"
#include "platform/timing.h"
#include "workflow/pager_backup.h"
#include "workflow/pager_entry.h"
#include "workflow/steps_family.h"

#include <cctype>
#include <cstring>

namespace {

constexpr unsigned step_pause_ms = 2000;  // the pager needs it between programming steps

// Calendar weekday (0 = Sunday) to the pager's code (0 = Monday .. 6 = Sunday).
constexpr std::int16_t weekday[7] = {6, 0, 1, 2, 3, 4, 5};

ProgrammingHooks no_hooks;
ProgrammingSettings settings;
ProgrammingHooks* hooks = &no_hooks;

void pause_between_steps() { tim::delay_ms(step_pause_ms); }

bool is_clear_password(const char* typed) {
    const char* code = this_family().clear_password;
    if (code == nullptr || std::strlen(typed) != 4) return false;
    for (int i = 0; i < 4; ++i)
        if (std::toupper(static_cast<unsigned char>(typed[i])) !=
            std::toupper(static_cast<unsigned char>(code[i])))
            return false;
    return true;
}

// A string copy of the answer into a password buffer that never held the
// clear code: behind a short entry stand the never-programmed bytes 0xFF,
// so an empty answer goes out as 0x00 0xFF 0xFF 0xFF and only the clear
// code itself sends four zero bytes.
void put_password(const char* typed) {
    pas1 = {'\xFF', '\xFF', '\xFF', '\xFF', '\0'};
    for (std::size_t i = 0; i < 4; ++i) {
        pas1[i] = typed[i];
        if (typed[i] == '\0') break;
    }
}

void forget_new_password() {
    if (steps_family().zero_whole_password)
        pagerpsw.fill(0);
    else
        pagerpsw[0] = '\0';
}

// Runs one step between its two reports; returns its result.
template <typename Action>
int run_step(StepObserver& observer, Step step, Action action, int detail = 0) {
    observer.step_started(step, detail);
    const int rc = action();
    observer.step_result(step, rc, detail);
    return rc;
}

int read_system_records() {
    using RecordReader = LinkResult (*)();
    static constexpr RecordReader records[] = {sysfrd1, sysfrd2, sysfrd3, sysfrd4, sysfrd5};
    for (RecordReader read_record : records)
        if (const int rc = read_record(); rc < 0) return rc;
    return 1;
}

int read_message_records(StepObserver& observer) {
    using RecordReader = LinkResult (*)();
    static constexpr RecordReader records[12] = {teird1, teird2, teird3, teird4,  teird5,  teird6,
                                                 teird7, teird8, teird9, teird10, teird11, teird12};
    for (int i = 1; i <= 12; ++i)
        if (const int rc = run_step(observer, Step::read_message, records[i - 1], i); rc < 0) return rc;
    return 1;
}

int read_memory(StepObserver& observer) {
    run_step(observer, Step::forget_password, [] {
        forget_new_password();
        return 1;
    });
    if (const int rc = run_step(observer, Step::read_system, read_system_records); rc < 0) return rc;
    return read_message_records(observer);
}

int write_new_password() {
    if (pagerpsw[0] == '\0') return 1;
    std::memcpy(pas1.data(), "    ", pas1.size());
    for (std::size_t i = 0; i < 4; ++i) {  // a string copy: stops after the terminator
        pas1[i] = pagerpsw[i];
        if (pagerpsw[i] == '\0') break;
    }
    pause_between_steps();
    paswrd();
    pause_between_steps();
    return tpaswt();
}

template <typename Action>
int paused(Action action) {
    pause_between_steps();
    return action();
}

// A clock routine's result (its value plus 1, or -1) as a step result.
LinkResult clock_step(int rc) { return rc < 0 ? link_not_acknowledged : link_passed; }

class SilentObserver : public StepObserver {};

// Passes every report on, and each step's result to the hooks as well.
class HookedObserver : public StepObserver {
public:
    explicit HookedObserver(StepObserver& shown) : shown_(shown) {}
    void step_started(Step step, int detail) override { shown_.step_started(step, detail); }
    void step_result(Step step, int rc, int detail) override {
        hooks->step_done(step, rc);
        shown_.step_result(step, rc, detail);
    }
    void verify_result(bool ok, const Mismatch& first) override {
        hooks->verified(ok, first);
        shown_.verify_result(ok, first);
    }
    void backup_written(const std::string& path) override { shown_.backup_written(path); }
    void message(const std::string& text) override { shown_.message(text); }

private:
    StepObserver& shown_;
};

// What a whole read leaves beside the pager's bytes: page 14's codes as the
// pager holds them (so a file saved afterwards, or a backup, holds them too)
// and the baud-rate bit of the program's model.
void leave_image_as_read() {
    codes_from_memory();
    set_baud_bit_from_model();
}

}  // namespace

const StepNames& step_names(Step step) {
    static constexpr StepNames table[] = {
        {Step::entry, "entry", "Pager in Cradle", "entry"},
        {Step::password, "password", "Pager Password", "password"},
        {Step::forget_password, "forget new password", "", "forget new password"},
        {Step::read_system, "read system data", "Reading System Data", "read system data"},
        {Step::read_message, "read message", "Reading Messages", "read message"},
        {Step::write_password, "write password", "Password", "Password"},
        {Step::write_system, "write system data", "System Data", "System Data"},
        {Step::write_messages, "write messages", "Preformed Msgs.", "Preformed Msgs."},
        {Step::set_time, "set time", "System Time", "System Time"},
        {Step::set_date, "set date", "System Date", "System Date"},
        {Step::write_clock, "write clock record", "Clock Record", "Clock Record"},
        {Step::verify, "verify", "Verify", "verify"},
        {Step::backup, "backup", "Backup", "backup"},
    };
    for (const StepNames& names : table)
        if (names.step == step) return names;
    static constexpr StepNames unknown{Step::entry, "step", "", "step"};
    return unknown;
}

const char* step_name(Step step) { return step_names(step).name; }
const char* step_label(Step step) { return step_names(step).label; }

StepObserver& silent_observer() {
    static SilentObserver silent;
    return silent;
}

CradlePort::CradlePort() : status_(open_port()) {}
CradlePort::~CradlePort() { close_port(); }

LinkResult enter_command_mode(StepObserver& observer) {
    observer.step_started(Step::entry, 0);
    const LinkResult rc = entry();
    observer.step_result(Step::entry, rc, 0);
    return rc;
}

int answer_password(const char* typed, PasswordUse use, StepObserver& observer) {
    observer.step_started(Step::password, 0);
    put_password(typed);
    if (use == PasswordUse::current && is_clear_password(typed))
        pas1.fill(0);  // four zero bytes clear the lock
    paswrd();
    tpasst();
    const int reply = auxin();
    observer.step_result(Step::password, password_reply_result(reply), 0);
    return reply;
}

int read_pager(StepObserver& observer) {
    // A read that fails part-way would leave the image half the pager's,
    // half the user's, with nothing on the screen to tell which: the image
    // comes back as it was unless every record arrived.
    const PagerImage before = pager_image;
    const int rc = read_memory(observer);
    if (rc < 0) {
        pager_image = before;
        set_baud_bit_from_model();
    } else {
        leave_image_as_read();
    }
    return rc;
}

int program_pager(StepObserver& observer, Step* failed_step) {
    Step unused;
    Step& failed = failed_step ? *failed_step : unused;
    const auto step = [&](Step which, auto action) {
        failed = which;
        return run_step(observer, which, action);
    };
    if (const int rc = step(Step::write_password, write_new_password); rc < 0) return rc;
    if (const int rc = step(Step::write_system, [] { return paused(sysfwt); }); rc < 0) return rc;
    if (const int rc = step(Step::write_messages, [] { return paused(frwrwt); }); rc < 0) return rc;

    failed = Step::set_time;
    observer.step_started(Step::set_time, 0);
    const tim::ClockTime clock = tim::now();  // read once: time and weekday belong together
    pause_between_steps();
    datstj(clock.hour);
    pause_between_steps();
    const int time_rc = clock_step(datstf(clock.minute));
    observer.step_result(Step::set_time, time_rc, 0);
    if (time_rc < 0) return time_rc;

    const auto set_date = [&clock] {
        return paused([&clock] { return clock_step(datsty(pager_weekday(clock.weekday))); });
    };
    if (const int rc = step(Step::set_date, set_date); rc < 0) return rc;
    if (const int rc = step(Step::write_clock, [] { return paused(datwt); }); rc < 0) return rc;
    return 1;
}

PagerAddresses image_addresses() {
    using AddressReader = std::uint32_t (*)();
    static constexpr AddressReader readers[6] = {radrs1, radrs2, radrs3, radrs4, radrs5, radrs6};
    PagerAddresses addresses;
    for (int slot = 0; slot < 6; ++slot) {
        const std::uint32_t id = readers[slot]();
        addresses.ids[slot] = id >= no_address ? 0 : static_cast<std::int32_t>(id);
    }
    return addresses;
}

void set_programming_hooks(ProgrammingHooks* new_hooks) { hooks = new_hooks ? new_hooks : &no_hooks; }

ProgrammingHooks& programming_hooks() { return *hooks; }

void report_batch_started(const pgm_info& settings) { hooks->batch_started(settings); }
void report_batch_ended() { hooks->batch_ended(); }
void report_pager_read(int result) { hooks->after_reading(result); }

int backup_pager(const std::string& dir, std::string& path, std::string& why, StepObserver& observer) {
    observer.step_started(Step::backup, 0);
    const PagerImage before = pager_image;
    why = files::folder_problem(dir);  // said before the pager is read at all
    int rc = why.empty() ? 1 : -1;
    if (rc > 0) {
        trace_note("backup: reading the pager");
        rc = read_memory(silent_observer());
        if (rc < 0) why = "the pager could not be read";
    }
    if (rc > 0) {
        leave_image_as_read();
        trace_note("backup: saving into " + dir);
        rc = write_backup(dir, path, why);
    }
    pager_image = before;
    trace_note(rc < 0 ? "backup: failed, " + why : "backup: saved as " + path);
    observer.step_result(Step::backup, rc, 0);
    if (rc > 0) observer.backup_written(path);
    return rc;
}

int verify_pager(const std::string& password, PasswordUse use, std::vector<Mismatch>& mismatches,
                 StepObserver& observer, const std::function<bool()>& pager_taken) {
    observer.step_started(Step::verify, 0);
    mismatches.clear();
    const PagerImage before = pager_image;
    // What a write of this image leaves in the pager, also when the image
    // comes from a file rather than from the write just done.
    fix_system_entries();
    PagerImage sent = pager_image;
    trace_note("verify: entering command mode again");
    int rc = entry();
    if (rc == link_locked) {
        // The new write password is what the pager holds now; it went out
        // padded with blanks.
        std::string answer = password;
        if (pagerpsw[0] != '\0') {
            answer = std::string(pagerpsw.data(), ::strnlen(pagerpsw.data(), 4));
            answer.resize(4, ' ');
            use = PasswordUse::group;
        }
        rc = password_reply_result(answer_password(answer.c_str(), use, silent_observer()));
    }
    if (rc == link_passed && pager_taken) {
        // The pager may be taken as another model than the image was
        // encoded for: what it should hold is then encoded anew.
        if (!pager_taken()) {
            pager_image = before;
            return verify_refused;
        }
        fix_system_entries();
        sent = pager_image;
    }
    if (rc == link_passed) {
        trace_note("verify: reading back");
        rc = read_system_records();
        if (rc > 0) rc = read_message_records(silent_observer());
    }
    const PagerImage read = pager_image;
    pager_image = before;
    if (rc > 0) {
        mismatches = compare_pager_memory(sent, read);
        rc = mismatches.empty() ? 1 : verify_mismatch;
    }
    if (rc > 0)
        trace_note("verify: passed");
    else if (rc == verify_mismatch)
        trace_note("verify: FAILED, " + mismatches.front().field + " sent " + mismatches.front().sent +
                   " read " + mismatches.front().read);
    else
        trace_note("verify: FAILED, result " + std::to_string(rc));
    observer.step_result(Step::verify, rc, 0);
    observer.verify_result(rc > 0, mismatches.empty() ? Mismatch{} : mismatches.front());
    return rc;
}

void set_programming_settings(const ProgrammingSettings& new_settings) { settings = new_settings; }
const ProgrammingSettings& programming_settings() { return settings; }

namespace {

// The answer a pager of the plan was entered with; none when it was not asked.
PasswordAnswer plan_answer(const PagerPlan& plan) {
    if (plan.password.empty()) return {plan.password_use, {}};
    return answer_with(plan.password, plan.password_use);
}

}  // namespace

PagerOutcome program_entered_pager(const PagerPlan& plan, StepObserver& observer) {
    PagerOutcome outcome;
    const PagerAddresses addresses = image_addresses();
    const auto stop = [&](Step step, int rc, const std::string& why) {
        outcome.result = rc;
        outcome.failed_step = step;
        outcome.refusal = why;
        if (!why.empty()) observer.message(why);
        hooks->after_programming(plan.pager, addresses, outcome.result);
        return outcome;
    };
    if (!plan.backup_dir.empty()) {
        std::string why;
        if (const int rc = backup_pager(plan.backup_dir, outcome.backup_path, why, observer); rc < 0)
            return stop(Step::backup, rc, "Backup not written: " + why);
        // A pager may leave command mode once it has been read: the write
        // begins with an entry of its own, answered as the first one was.
        trace_note("backup: entering command mode again to write");
        if (const int rc = enter_pager(plan_answer(plan), silent_observer()).result; rc != link_passed)
            return stop(Step::entry, rc < 0 ? rc : link_not_acknowledged, "");
    }
    if (std::string why = hooks->before_programming(plan.pager, addresses); !why.empty())
        return stop(Step::entry, -1, why);
    if (!outcome.backup_path.empty()) hooks->backed_up(outcome.backup_path);
    HookedObserver hooked(observer);
    outcome.result = program_pager(hooked, &outcome.failed_step);
    if (outcome.result == 1 && plan.verify) {
        outcome.result = verify_pager(plan.password, plan.password_use, outcome.mismatches, hooked);
        if (outcome.result < 0) outcome.failed_step = Step::verify;
    }
    hooks->after_programming(plan.pager, addresses, outcome.result);
    return outcome;
}

int link_error_number(int rc) {
    switch (rc) {
    case link_not_acknowledged: return 7;
    case link_read_write_error: return 8;
    case link_wrong_pager: return 9;
    case link_invalid_password: return 10;
    default: return 0;
    }
}

int pager_weekday(int calendar_weekday) {
    if (calendar_weekday < 0 || calendar_weekday > 6) return -1;
    return weekday[calendar_weekday];
}
