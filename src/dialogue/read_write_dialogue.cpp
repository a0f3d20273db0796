#include "dialogue/read_write_dialogue.h"

#include "dialogue/batch_programming.h"
#include "dialogue/dialogue_keys.h"
#include "forms/field_engine.h"
#include "link/serial_line.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "tui/caution.h"
#include "tui/error_msg.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"
#include "workflow/pager_entry.h"
#include "workflow/pager_steps.h"

#include <optional>
#include <string>

namespace {

using kbd::ESC;

con::TextInfo dialogue_settings;

// The read's progress lines in the window.
class ReadProgress : public StepObserver {
public:
    void step_started(Step step, int detail) override {
        switch (step) {
        case Step::entry: print_at(10, 7, "Entering Pager Command mode...."); break;
        case Step::forget_password:
            print_at(10, 5, "Progress                            Status");
            print_at(10, 8, "Initializing Passwords");
            break;
        case Step::read_system: print_at(10, 9, "Reading System Data "); break;
        case Step::read_message:
            if (detail == 1) print_at(10, 10, "Reading Pre-Programmed Message");
            con::gotoxy(10, 10);
            con::cprintf("Reading Pre-Programmed Message %d", detail);
            break;
        default: break;
        }
    }
    void step_result(Step step, int rc, int) override {
        switch (step) {
        case Step::entry:
            if (rc == link_not_acknowledged && kbd::kbhit())
                read_whole_key();  // a key stopped a handshake nobody answered
            con::cputs(rc < 0 ? "     FAILED" : "     Successful");
            break;
        case Step::password:
            if (rc < 0) con::cputs(" INVALID PASSWORD");
            break;
        case Step::forget_password: print_at(46, 8, "Successful"); break;
        case Step::read_system: print_at(36, 9, rc < 0 ? "FAILED    " : "          Successful"); break;
        case Step::read_message: print_at(46, 10, rc < 0 ? "FAILED      " : "Successful"); break;
        default: break;
        }
    }
};

// Asks for the current pager password in the window, for the pager that
// asks for it.
std::optional<std::string> ask_current_password() {
    print_at(10, 4, "ENTER CURRENT PAGER PASSWORD:");
    char typed[5] = "";
    int changed = 0;  // the dialogue's own flag, not the edit session's
    go_field_str(40, 4, 4, &changed, typed, dummy, ENTRY_ALPHANUMERIC, 1);
    return std::string(typed);
}

// The read path after caution 6. Returns the dialogue result.
int read_one_pager() {
    ReadProgress progress;
    print_at(10, 5, "Progress                            Status");
    print_at(2, 3, "                                                            ");
    const EnteredPager entered = enter_pager({PasswordUse::current, ask_current_password}, progress);
    int rc = entered.result;
    if (!entered.asked_password && (rc == link_read_write_error || rc == link_wrong_pager)) {
        // a read shows "K" as a read/write error, "I" as a wrong pager
        rc = rc == link_read_write_error ? link_wrong_pager : link_read_write_error;
    }
    if (rc == link_passed) {
        rc = read_pager(progress);
        report_pager_read(rc);
    }
    if (rc < 0) prnt_wrt_errcode(rc);
    return rc;
}

}  // namespace

int prnt_wrt_errcode(int rc) {
    if (const int box = link_error_number(rc); box != 0) error_msg(box);
    return rc;
}

int pager_rdwrt(int rdwrt) {
    pgm_info pinfo;
    init_pgm_info(&pinfo);
    char group_psw[5] = "";

    save_text_settings(&dialogue_settings);
    pop_window(7, 5, 75, 20, 0, colors[dialogue_fg], colors[dialogue_bg], colors[dialogue_bg]);
    const CradlePort port;
    if (!port.ready()) {
        error_msg(11);
        restore_text_settings(&dialogue_settings);
        return -1;
    }
    print_at(25, 1, rdwrt ? "Pager Programming" : "Reading Pager");
    print_at(3, 3, "Number of Pagers? -");
    con::gotoxy(35, 3);
    con::cprintf("Increment Value(0,1,8)? - %d", pinfo.inc_value);

    int rc = caution(6);
    int last_key = 0;
    int pagers_failed = 0;
    if (rdwrt) {
        BatchOutcome outcome;
        if (ask_batch_setup(&pinfo, group_psw) == ESC)
            outcome.last_key = ESC;
        else
            go_do_programming(&pinfo, group_psw, &outcome);
        last_key = outcome.last_key;
        pagers_failed = outcome.pagers_failed;
        // The edit session takes a result above 0 as "the image is written":
        // say so only when at least one pager took every step.
        if (outcome.pagers_passed == 0 && rc > 0) rc = 0;
    } else {
        rc = read_one_pager();
        last_key = 0;  // a read never counts as aborted by the user
    }

    const ProgrammingSettings& settings = programming_settings();
    if (last_key != ESC && pagers_failed > 0 && (settings.verify || !settings.backup_dir.empty())) {
        // A batch that verifies or backs up counts its failures in the closing line.
        con::gotoxy(17, 14);
        con::cprintf("Pagers FAILED: %d - Press Any Key to Continue", pagers_failed);
    } else {
        print_at(17, 14,
                 last_key == ESC ? "Pager Programming Aborted By User   "
                                 : "Please Press Any Key to Continue    ");
    }
    read_whole_key();
    restore_text_settings(&dialogue_settings);
    return rc;
}
