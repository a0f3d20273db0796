// The programming register around the steps of each pager: before a pager
// is programmed its individual cap codes are checked and recorded in one
// transaction; after it, the result of every step is added to its row; a
// read is recorded as it happened.
//
// What to do about a cap code that another pager holds, or about a register
// that fails, is the caller's choice: the editor asks in boxes, the command
// line follows its options (RegisterDecisions).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "register/register.h"
#include "workflow/pager_steps.h"

class RegisterDecisions {
public:
    virtual ~RegisterDecisions() = default;
    // `held` is held by another pager: true programs this one anyway.
    virtual bool program_anyway(const reg::Holding& held) = 0;
    // The register failed with `message`: true goes on without recording
    // for the rest of the run.
    virtual bool go_on_without_register(const std::string& message) = 0;
    // The register is no longer recording (said where the progress shows).
    virtual void not_recording(const std::string& message) { (void)message; }
};

// The command line's choices: another pager's cap code only with
// --allow-reuse; a failing register stops the run (--no-register turns it
// off before it is opened).
class CommandLineDecisions : public RegisterDecisions {
public:
    explicit CommandLineDecisions(bool allow_reuse) : allow_reuse_(allow_reuse) {}
    bool program_anyway(const reg::Holding&) override { return allow_reuse_; }
    bool go_on_without_register(const std::string&) override { return false; }

private:
    bool allow_reuse_;
};

class RegisterHooks : public ProgrammingHooks {
public:
    // `location` is opened when first needed. Every row names this program
    // and the cradle's port.
    RegisterHooks(std::string location, RegisterDecisions& decisions);
    // An open register (for tests and for callers that opened it already).
    RegisterHooks(std::unique_ptr<reg::PagerRegister> opened, RegisterDecisions& decisions);
    ~RegisterHooks() override;

    std::string before_programming(int pager, const PagerAddresses& addresses) override;
    void after_programming(int pager, const PagerAddresses& addresses, int result) override;
    void step_done(Step step, int rc) override;
    void batch_started(const pgm_info& settings) override;
    void batch_ended() override;
    void after_reading(int result) override;
    void verified(bool ok, const Mismatch& first) override;
    void backed_up(const std::string& path) override;

    // The batches started from now on are recorded under `batch_id` (one
    // batch programmed on several cradles), not under an id of their own.
    void join_batch(const std::string& batch_id) { joined_batch_ = batch_id; }

    // The pagers programmed from now on are the row of a work order with
    // that reference and identity (empty: none).
    void set_order_row(std::string reference, std::string key) {
        order_reference_ = std::move(reference);
        order_key_ = std::move(key);
    }

    // Why the last pager was refused: a held cap code (conflict) or a register
    // that failed (fault; for a read: its row could not be recorded); for
    // the command line's exit status.
    bool refused_for_conflict() const { return refused_conflict_; }
    bool refused_for_fault() const { return refused_fault_; }
    // The register, or null when it is off or has failed.
    reg::PagerRegister* open_register();
    // Closes the register (SQLite then writes its log into the file), to be
    // opened again when next needed. Done for the newest hooks before every
    // overlay and every program started.
    void close_register() { register_.reset(); }
    // Pagers programmed while the register was not recording, with what they hold.
    const std::vector<reg::Record>& not_recorded() const { return not_recorded_; }

private:
    // Runs `work` on the register; a failure asks whether to go on. False
    // when the pager is to be refused.
    template <typename Work>
    bool guarded(Work work);
    reg::Record pager_record() const;
    void note_unrecorded(reg::Record record);

    std::string location_;
    RegisterDecisions& decisions_;
    std::unique_ptr<reg::PagerRegister> register_;
    bool off_ = false;  // the user chose to go on without recording

    // The run in progress.
    bool in_batch_ = false;
    std::string batch_id_;
    std::string joined_batch_;
    std::string order_reference_;
    std::string order_key_;
    bool advanced_[6] = {};
    std::vector<std::uint32_t> starts_;  // the batch's first individual codes: its reservation ends with it
    std::int64_t row_ = 0;
    std::vector<reg::StepResult> steps_;
    std::string verification_;
    std::string backup_file_;
    bool refused_conflict_ = false;
    bool refused_fault_ = false;
    std::string last_fault_;                 // the register's message
    std::optional<reg::Record> unrecorded_;  // the pager in progress, while nothing is recorded
    std::vector<reg::Record> not_recorded_;
};

// A new batch id an operator can type: the UTC start time and four hex digits.
std::string new_batch_id();

// The name of a step as the register keeps it.
std::string register_step_name(Step step);
