// The steps of one pager in the cradle: entering command mode, answering
// the pager's password, reading it into the image and programming it from
// the image. The full-screen editor and the command line run the same steps;
// only what they show differs.
//
// How to use them
// ---------------
// * Nothing here draws, beeps or reads a key. Every step reports to a
//   StepObserver that the caller supplies: the editor's progress window draws
//   the documented texts from it, a command line prints lines or JSON. All
//   observer methods have empty defaults; override what you show.
// * Answers come from the caller: a password is passed in as text (what the
//   user typed, a group password, an option), never asked for here.
// * The image and the line are one per process (pager_image, open_port):
//   hold a CradlePort for as long as you talk to the pager, then
//       int rc = enter_command_mode(observer);  // link_passed, link_locked or < 0
//       if (rc == link_locked)
//           rc = password_reply_result(answer_password(text, PasswordUse::current, observer));
//       if (rc == link_passed) rc = read_pager(observer);           // or program_entered_pager(plan,
//       observer)
//   A negative result is a link fault; link_error_number(rc) says which of
//   the editor's error boxes (7 to 10) stands for it.
// * program_entered_pager() is the whole programming of one pager that is
//   in command mode, as the batch runs it: backup, the hook before
//   programming, the write steps, verification, the hook after. Fill a
//   PagerPlan (verify, backup_dir, the password the pager was answered with)
//   and call it for each pager, the same as the editor's batch; the outcome
//   says which step failed, why a pager was not touched, where its backup
//   is and what verification found different (Mismatch: field in the
//   editor's words, value sent, value read). The editor takes verify and
//   backup_dir from programming_settings() (its --verify, --backup DIR);
//   a command line sets the plan itself.
// * Hooks: set_programming_hooks() installs one ProgrammingHooks for the
//   process (a programming register, for one). before_programming() is
//   called with the pager's number in its run and its six addresses before
//   anything is written to it, and may refuse the pager with a reason (the
//   pager is then not programmed; PagerOutcome::refusal holds the reason);
//   after_programming() is called with the result once the pager is done.
//   Both are called from program_entered_pager() only: before_programming
//   after the backup and before the first write; after_programming once the
//   write and the verification are done (with the final result).
#pragma once

#include "workflow/pager_verify.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/link_result.h"
#include "workflow/address_advance.h"

// The steps, in the order a read or a write takes them.
enum class Step {
    entry,            // the entry handshake
    password,         // the answer to a pager that asks for its password
    forget_password,  // a read forgets the new write password
    read_system,      // "F": the system data block
    read_message,     // "H": the message memory; detail is the record 1..12
    write_password,   // "B": the new write password (passes at once when none is set)
    write_system,     // "E": the system data block
    write_messages,   // "G": the message memory
    set_time,         // hours and minutes into the clock record
    set_date,         // the weekday into the clock record
    write_clock,      // "E": the clock record
    verify,           // reading back what was written and comparing it
    backup,           // reading the pager and saving what it held
};

// Every step's names, in one table: `name` for traces and the command line's
// events ("write system data"); `label` as the editor's progress window shows
// it, the read steps and the extra steps in the same words ("System Data";
// empty for a step no window names); `register_name` as the programming
// register keeps it.
struct StepNames {
    Step step;
    const char* name;
    const char* label;
    const char* register_name;
};
const StepNames& step_names(Step step);
const char* step_name(Step step);
const char* step_label(Step step);

class StepObserver {
public:
    virtual ~StepObserver() = default;
    // A step begins; detail is the record number of read_message, else 0.
    virtual void step_started(Step step, int detail) {
        (void)step;
        (void)detail;
    }
    // A step ended: rc above 0 passed, negative failed (link result codes).
    virtual void step_result(Step step, int rc, int detail) {
        (void)step;
        (void)rc;
        (void)detail;
    }
    // The verification found the first difference (ok false) or none.
    virtual void verify_result(bool ok, const Mismatch& first) {
        (void)ok;
        (void)first;
    }
    // A backup of the pager's old contents was written to path.
    virtual void backup_written(const std::string& path) { (void)path; }
    // A free-text note (a refusal, a reason); the editor may leave it out.
    virtual void message(const std::string& text) { (void)text; }
};

// An observer that shows nothing.
StepObserver& silent_observer();

// The cradle's port, opened for as long as the value lives.
class CradlePort {
public:
    CradlePort();
    ~CradlePort();
    CradlePort(const CradlePort&) = delete;
    CradlePort& operator=(const CradlePort&) = delete;
    bool ready() const { return (status_ & 0x8000) == 0; }  // bit 15: the port does not answer
    int status() const { return status_; }

private:
    int status_;
};

// The entry handshake (steps entry): link_passed ready, link_locked the
// pager waits for its password, a negative result as the link gives it.
LinkResult enter_command_mode(StepObserver& observer);

// Which password is being answered: the current password of a read (where a
// typed clear-password code sends the code that clears the lock), or the
// group password of a batch (sent as typed).
enum class PasswordUse { current, group };

// Sends `typed` (up to 4 characters; an empty text is a valid answer) as the
// pager's password and returns the pager's reply byte (ACK accepted).
int answer_password(const char* typed, PasswordUse use, StepObserver& observer);

// Reads the system data and the message memory into the image. The image
// comes back as it was unless every record arrived; the baud-rate bit is
// then set from the program's model id (set_baud_bit_from_model of the
// image). 1, or the first negative result.
int read_pager(StepObserver& observer);

// Programs the pager in command mode from the image, step by step: new
// password, system data, messages, time, date, clock record, with a pause
// between steps. 1 when every step passed, else the first failing step's
// negative result (later steps are not taken); failed_step, when given,
// is set to the last step taken.
int program_pager(StepObserver& observer, Step* failed_step = nullptr);

// The six addresses of the image (0 for an empty slot).
struct PagerAddresses {
    std::int32_t ids[6] = {};
};
PagerAddresses image_addresses();

// Around the programming of each pager.
class ProgrammingHooks {
public:
    virtual ~ProgrammingHooks() = default;
    // Before anything is written to pager `pager` (1-based in its run), which
    // is to get `addresses`. An empty result goes on; any other text refuses
    // the pager for that reason.
    virtual std::string before_programming(int pager, const PagerAddresses& addresses) {
        (void)pager;
        (void)addresses;
        return {};
    }
    // After the pager's programming ended with `result` (1: it holds the image).
    virtual void after_programming(int pager, const PagerAddresses& addresses, int result) {
        (void)pager;
        (void)addresses;
        (void)result;
    }
    // Each step of the programming, between the two calls above.
    virtual void step_done(Step step, int rc) {
        (void)step;
        (void)rc;
    }
    // A run of pagers begins with these settings, and ends.
    virtual void batch_started(const pgm_info& settings) { (void)settings; }
    virtual void batch_ended() {}
    // A pager was read into the image (result 1) or the read failed.
    virtual void after_reading(int result) { (void)result; }
    // What the verification of the pager being programmed found, and the
    // backup of its old contents, between the calls before and after.
    virtual void verified(bool ok, const Mismatch& first) {
        (void)ok;
        (void)first;
    }
    virtual void backed_up(const std::string& path) { (void)path; }
};

// Installs the hooks of the process (nullptr: none). Not owned.
void set_programming_hooks(ProgrammingHooks* hooks);
// The hooks installed (never null: hooks that do nothing when none are).
ProgrammingHooks& programming_hooks();

// Installs `hooks` for as long as the value lives, and none after it.
class InstalledHooks {
public:
    explicit InstalledHooks(ProgrammingHooks* hooks) { set_programming_hooks(hooks); }
    ~InstalledHooks() { set_programming_hooks(nullptr); }
    InstalledHooks(const InstalledHooks&) = delete;
    InstalledHooks& operator=(const InstalledHooks&) = delete;
};

// Tell the hooks that a run of pagers begins or ends, or that a pager was read.
void report_batch_started(const pgm_info& settings);
void report_batch_ended();
void report_pager_read(int result);

// The hooks hear of a run of pagers from its start, when the value is made,
// to whichever way it ends.
class ReportedBatch {
public:
    explicit ReportedBatch(const pgm_info& settings) { report_batch_started(settings); }
    ~ReportedBatch() { report_batch_ended(); }
    ReportedBatch(const ReportedBatch&) = delete;
    ReportedBatch& operator=(const ReportedBatch&) = delete;
};

// One pager to program.
struct PagerPlan {
    int pager = 1;  // its number in the run
    // Read back what was written and compare it (step verify).
    bool verify = false;
    // Save what the pager held into this folder before writing (step backup);
    // empty: no backup.
    std::string backup_dir;
    // How the pager was answered at entry, for entering it again to verify
    // when no new write password is written (that one is used when it is).
    std::string password;
    PasswordUse password_use = PasswordUse::group;
};

struct PagerOutcome {
    int result = 0;                    // 1 when the pager holds the image, else negative
    Step failed_step = Step::entry;    // the step that failed, when result < 0
    std::string refusal;               // why the pager was not touched (hook or backup); empty when it was
    std::string backup_path;           // the backup written, if any
    std::vector<Mismatch> mismatches;  // what verification found different
};

// The result of a verification that found the memory different.
inline constexpr int verify_mismatch = -5;

// Programs the pager in command mode: backup (when planned), the hook
// before programming, the write steps, verification (when planned), the
// hook after. A backup that fails stops the pager before anything is
// written (refusal says why).
PagerOutcome program_entered_pager(const PagerPlan& plan, StepObserver& observer);

// Backs up the pager in command mode: reads it as a read does, saves it
// into `dir` (pager_backup.h) and puts the image back as it was. 1 with
// `path` set, else negative with `why` set.
int backup_pager(const std::string& dir, std::string& path, std::string& why, StepObserver& observer);

// Verifies the pager just programmed from the image: enters command mode
// again (answering a password with the new write password when one was
// written, else with `password`), reads the system data and the message
// memory back and compares them with the image. 1 when they agree,
// verify_mismatch with `mismatches` set, or the negative link result of a
// failed entry (-4: password refused) or read. The image is left as it was.
// `pager_taken`, when given, is asked once the pager is in command mode
// (it may encode the image for the pager's model); false ends the
// verification with verify_refused before anything is read.
inline constexpr int verify_refused = -6;
int verify_pager(const std::string& password, PasswordUse use, std::vector<Mismatch>& mismatches,
                 StepObserver& observer, const std::function<bool()>& pager_taken = {});

// What the editor does for every pager it programs (its options --verify
// and --backup DIR); off and empty unless set.
struct ProgrammingSettings {
    bool verify = false;
    std::string backup_dir;
};
void set_programming_settings(const ProgrammingSettings& settings);
const ProgrammingSettings& programming_settings();

// The editor's error box (7 to 10) for a negative link result: connection
// error 7 (link_not_acknowledged), read/write error 8, wrong or locked pager
// 9, invalid password 10; 0 for any other value.
int link_error_number(int rc);

// The pager's weekday code (0 = Monday .. 6 = Sunday) for a calendar weekday
// (0 = Sunday .. 6 = Saturday); -1 outside 0..6.
int pager_weekday(int calendar_weekday);
