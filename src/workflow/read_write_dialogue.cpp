#include "workflow/read_write_dialogue.h"

#include "forms/field_engine.h"
#include "image/defaults.h"
#include "image/family.h"
#include "image/model.h"
#include "image/options.h"
#include "image/pager_image.h"
#include "image/texts.h"
#include "link/clock_record.h"
#include "link/entry.h"
#include "link/read_protocol.h"
#include "link/serial_line.h"
#include "link/write_protocol.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/timing.h"
#include "tui/caution.h"
#include "tui/error_msg.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"
#include "workflow/dialogue_family.h"
#include "workflow/dialogue_keys.h"

#include <cctype>
#include <cstring>

namespace {

constexpr int ESC = 27;
constexpr unsigned step_pause_ms = 2000;  // the pager needs it between programming steps

// Calendar weekday (0 = Sunday) to the pager's code (0 = Monday .. 6 = Sunday).
constexpr std::int16_t weekday[7] = {6, 0, 1, 2, 3, 4, 5};

con::TextInfo dialogue_settings;

// The cradle's port is held for one dialogue and given back however it ends.
struct PortForOneDialogue {
    PortForOneDialogue() : status(open_port()) {}
    ~PortForOneDialogue() { close_port(); }
    PortForOneDialogue(const PortForOneDialogue&) = delete;
    PortForOneDialogue& operator=(const PortForOneDialogue&) = delete;
    bool ready() const { return (status & 0x8000) == 0; }  // bit 15: the port does not answer
    int status;
};

void print_at(int x, int y, const char* text) {
    con::gotoxy(x, y);
    con::cputs(text);
}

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

void forget_new_password() {
    if (dialogue_family().zero_whole_password)
        pagerpsw.fill(0);
    else
        pagerpsw[0] = '\0';
}

// The read path after caution 6. Returns the dialogue result.
int read_one_pager() {
    print_at(10, 5, "Progress                            Status");
    print_at(2, 3, "                                                            ");
    print_at(10, 7, "Entering Pager Command mode....");
    int rc = entry();
    if (rc == -1 && kbd::kbhit()) read_whole_key();  // a key stopped a handshake nobody answered
    con::cputs(rc < 0 ? "     FAILED" : "     Successful");
    if (rc == 2) {
        if (get_paswrd() == ACK) {
            rc = 1;
        } else {
            con::cputs(" INVALID PASSWORD");
            rc = -4;
        }
    } else if (rc == -2 || rc == -3) {
        rc = rc == -2 ? -3 : -2;  // a read shows "K" as a read/write error, "I" as a wrong pager
    }
    if (rc == 1) {
        // A read that fails part-way would leave the image half the pager's,
        // half the user's, with nothing on the screen to tell which: the
        // image comes back as it was unless every record arrived.
        const PagerImage before = pager_image;
        rc = rd_from_pager();
        if (rc < 0) pager_image = before;
        set_baud_bit_from_model();
    }
    if (rc < 0) prnt_wrt_errcode(rc);
    return rc;
}

// One programming step's verdict at column 50. Returns rc.
int verdict(int row, int rc, const char* failed) {
    print_at(50, row, rc < 0 ? failed : "  Passed");
    return rc;
}

}  // namespace

int pager_weekday(int calendar_weekday) {
    if (calendar_weekday < 0 || calendar_weekday > 6) return -1;
    return weekday[calendar_weekday];
}

int prnt_wrt_errcode(int rc) {
    switch (rc) {
    case -1: error_msg(7); break;
    case -2: error_msg(8); break;
    case -3: error_msg(9); break;
    case -4: error_msg(10); break;
    default: break;
    }
    return rc;
}

int get_paswrd() {
    print_at(10, 4, "ENTER CURRENT PAGER PASSWORD:");
    char typed[5] = "";
    int changed = 0;  // the dialogue's own flag, not the edit session's
    go_field_str(40, 4, 4, &changed, typed, dummy, ENTRY_ALPHANUMERIC, 1);
    std::memcpy(pas1.data(), typed, pas1.size());
    if (is_clear_password(typed)) pas1.fill(0);  // four zero bytes clear the lock
    paswrd();
    tpasst();
    return auxin();
}

int rd_from_pager() {
    using RecordReader = int (*)();
    static constexpr RecordReader system_records[] = {sysfrd1, sysfrd2, sysfrd3, sysfrd4, sysfrd5};
    static constexpr RecordReader message_records[12] = {teird1, teird2, teird3, teird4,  teird5,  teird6,
                                                         teird7, teird8, teird9, teird10, teird11, teird12};

    print_at(10, 5, "Progress                            Status");
    print_at(10, 8, "Initializing Passwords");
    forget_new_password();
    print_at(46, 8, "Successful");

    print_at(10, 9, "Reading System Data ");
    for (RecordReader read_record : system_records) {
        const int rc = read_record();
        if (rc < 0) {
            print_at(36, 9, "FAILED    ");
            return rc;
        }
    }
    print_at(36, 9, "          Successful");

    print_at(10, 10, "Reading Pre-Programmed Message");
    for (int i = 1; i <= 12; ++i) {
        con::gotoxy(10, 10);
        con::cprintf("Reading Pre-Programmed Message %d", i);
        const int rc = message_records[i - 1]();
        if (rc < 0) {
            print_at(46, 10, "FAILED      ");
            return rc;
        }
        print_at(46, 10, "Successful");
    }
    return 1;
}

int wrt_to_pager() {
    print_at(35, 8, "Password");
    if (pagerpsw[0] != '\0') {
        std::memcpy(pas1.data(), "    ", pas1.size());
        for (std::size_t i = 0; i < 4; ++i) {  // a string copy: stops after the terminator
            pas1[i] = pagerpsw[i];
            if (pagerpsw[i] == '\0') break;
        }
        pause_between_steps();
        paswrd();
        pause_between_steps();
        const int rc = tpaswt();
        if (rc < 0) return verdict(8, rc, "FAILED");
    }
    verdict(8, 1, "FAILED");

    print_at(35, 9, "System Data    ");
    pause_between_steps();
    if (const int rc = verdict(9, sysfwt(), "  FAILED"); rc < 0) return rc;

    print_at(35, 10, "Preformed Msgs.");
    pause_between_steps();
    if (const int rc = verdict(10, frwrwt(), "  FAILED"); rc < 0) return rc;

    print_at(35, 11, "System Time    ");
    const tim::ClockTime clock = tim::now();  // read once: time and weekday belong together
    pause_between_steps();
    datstj(clock.hour);
    pause_between_steps();
    if (const int rc = verdict(11, datstf(clock.minute), "  FAILED"); rc < 0) return rc;

    print_at(35, 12, "System Date    ");
    pause_between_steps();
    if (const int rc = verdict(12, datsty(pager_weekday(clock.weekday)), "  FAILED"); rc < 0) return rc;

    pause_between_steps();
    if (const int rc = datwt(); rc < 0) return rc;
    return 1;
}

int pager_rdwrt(int rdwrt) {
    pgm_info pinfo;
    init_pgm_info(&pinfo);
    char group_psw[5] = "";

    save_text_settings(&dialogue_settings);
    pop_window(7, 5, 75, 20, 0, colors[14], colors[15], colors[15]);
    const PortForOneDialogue port;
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
    if (rdwrt) {
        BatchOutcome outcome;
        if (ask_batch_setup(&pinfo, group_psw) == ESC)
            outcome.last_key = ESC;
        else
            go_do_programming(&pinfo, group_psw, &outcome);
        last_key = outcome.last_key;
        // The edit session takes a result above 0 as "the image is written":
        // say so only when at least one pager took every step.
        if (outcome.pagers_passed == 0 && rc > 0) rc = 0;
    } else {
        rc = read_one_pager();
        last_key = 0;  // a read never counts as aborted by the user
    }

    print_at(17, 14,
             last_key == ESC ? "Pager Programming Aborted By User   "
                             : "Please Press Any Key to Continue    ");
    read_whole_key();
    restore_text_settings(&dialogue_settings);
    return rc;
}
