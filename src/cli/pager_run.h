// Talking to pagers in the cradle from the command line: what each step
// says (lines in words, JSON events, a progress bar on a terminal's standard
// error), the wait for a pager, and the programming of one pager and of a
// batch. The steps themselves are the workflow's, the same as the editor's.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "cli/passwords.h"
#include "cli/report.h"
#include "platform/interrupts.h"
#include "platform/terminal.h"
#include "workflow/pager_steps.h"

// A signal ends the command by unwinding: the port is given back and no
// file is left half-written on the way out.
struct SignalsUnwind {
    SignalsUnwind() {
        intr::install();
        intr::set_stop_action(term::throw_interrupted);
    }
    ~SignalsUnwind() {
        intr::set_stop_action(nullptr);
        intr::uninstall();
    }
    SignalsUnwind(const SignalsUnwind&) = delete;
    SignalsUnwind& operator=(const SignalsUnwind&) = delete;
};

// The steps of every pager as the command line shows them.
class CommandLineProgress : public StepObserver {
public:
    explicit CommandLineProgress(const Report& report);
    void set_pager(int pager) { pager_ = pager; }
    Step last_failed() const { return last_failed_; }  // the step that failed last
    void step_started(Step step, int detail) override;
    void step_result(Step step, int rc, int detail) override;
    void verify_result(bool ok, const Mismatch& first) override;
    void backup_written(const std::string& path) override;
    void message(const std::string& text) override;

private:
    void bar(const std::string& text) const;
    const Report& report_;
    bool bar_ = false;  // standard error is a terminal
    int pager_ = 0;
    Step last_failed_ = Step::entry;
};

// How long to wait for a pager to answer the entry handshake.
void set_entry_wait(std::chrono::milliseconds wait);

// While it lives, a wait for a pager ends after that time (the command line
// has no keys to end it with).
class EntryWaitKeyboard {
public:
    EntryWaitKeyboard();
    ~EntryWaitKeyboard();
    EntryWaitKeyboard(const EntryWaitKeyboard&) = delete;
    EntryWaitKeyboard& operator=(const EntryWaitKeyboard&) = delete;

private:
    void* before_;
};

// The exit status for a failed entry or link result.
int status_for_link_result(int rc);
// In words, for the one-line message: a result of the entry handshake or
// of the password.
std::string link_problem(int rc);
// A result of a read or write step: a command not acknowledged (-1), a
// wrong reply (-2).
std::string step_problem(Step step, int rc);

// The pager just entered taken as the model it reports, or as `asked`
// (--model) when it agrees: the image is encoded for that model. Empty, or
// why the pager cannot be taken (exit_wrong_model); nothing is written then.
std::string take_pagers_model(int asked);

// Everything one pager of a batch is programmed with.
struct PagerJob {
    int pager = 1;  // its number in the run
    int count = 1;  // pagers in the run
    bool verify = true;
    std::string backup_dir;
    PasswordWhenAsked* group_password = nullptr;  // answered when the pager asks
    int model = 0;  // --model: the model asked for; 0: the one the pager reports
};

struct PagerResult {
    int status = 0;       // exit status of this pager: 0 programmed
    std::string problem;  // why not, in words
};

// Waits for a pager to answer, answers its password and programs it from
// the image: the work of one pager, also for a worker process of its own.
PagerResult program_one_pager(const PagerJob& job, CommandLineProgress& progress);

// A batch: `count` pagers, the address step and the marked addresses, as the
// editor's batch sets them up.
struct BatchJob {
    int model = 0;  // --model, as for one pager
    int count = 1;
    int step = 1;
    unsigned marks = 0;  // bit i: address i + 1 is marked (before the marks are spread)
    bool verify = true;
    std::string backup_dir;
    PasswordWhenAsked* group_password = nullptr;
    bool ask_between = false;  // "Insert pager 2 of 10 and press Enter" on the terminal
};

struct BatchResult {
    int programmed = 0;
    int failed = 0;
    int status = 0;  // 0 all programmed; else the first failure's
    std::string problem;
};

BatchResult program_batch(const BatchJob& job, CommandLineProgress& progress, const Report& report);
