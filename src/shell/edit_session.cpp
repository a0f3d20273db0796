#include "shell/edit_session.h"
#include "shell/session_dialogues.h"

#include "dialogue/read_write_dialogue.h"
#include "forms/config_dialogue.h"
#include "forms/defaults_menu.h"
#include "forms/fields.h"
#include "forms/fields_common.h"
#include "forms/screen_layout.h"
#include "image/model.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "tui/caution.h"
#include "tui/error_msg.h"
#include "tui/system_settings.h"

namespace {

// PgUp turns to the next page, PgDn to the previous one.
constexpr int key_next = kbd::PGUP, key_previous = kbd::PGDN;
constexpr int first_page = 1, last_page = 15, inhibit_code_page = 14;

// 0 while the receive-inhibition code page is unlocked; the supervisor
// password on page 13 unlocks it for one visit.
int cinhcodes = 1;

const SessionDialogues real_dialogues{get_defaults, pager_rdwrt, file_rdwrt};
const SessionDialogues* dialogues = &real_dialogues;

bool confirmed(int caution_num) {
    const int answer = caution(caution_num);
    return answer == 'Y' || answer == 'y';
}

bool has_changes(const int* rdwrt) { return *rdwrt != 0; }

void ask_to_quit(int* key, const int* rdwrt) {
    const int question = !has_changes(rdwrt) ? 5 : help_key_sel == 0 ? 4 : 7;
    if (!confirmed(question)) *key = 0;
}

// The menu answers '0' when it was left without loading, and a file that
// could not be read answers -1; edits not yet saved stay marked then.
bool loaded_something(int menu_result) { return menu_result > 0 && menu_result != '0'; }

void load_defaults(int* pgnum, int* rdwrt) {
    if (has_changes(rdwrt) && !confirmed(1)) return;
    if (loaded_something(dialogues->load_defaults())) *rdwrt = 0;
    *pgnum = first_page;
}

// A read that fails leaves the image as it was, edits and all, so the
// changes flag is cleared only after a good read.
void read_pager(int* pgnum, int* rdwrt) {
    const bool changes_pending = has_changes(rdwrt);
    if (!confirmed(changes_pending ? 2 : 3)) return;
    if (dialogues->pager_dialogue(0) > 0) {
        *rdwrt = 0;
        *pgnum = first_page;
    } else if (changes_pending) {
        *pgnum = first_page;
    }
}

void write_image(int* rdwrt) {
    if (help_key_sel == 0) {
        if (confirmed(3) && dialogues->pager_dialogue(1) > 0) *rdwrt = 0;
        return;
    }
    if (dialogues->file_dialogue(1) > 0)
        *rdwrt = 0;
    else
        error_msg(14);
}

void run_page(int* rc, int* pg_num, int* rd_wrt) {
    if (*pg_num != inhibit_code_page) {
        screen(*pg_num);
        *rc = page_fields(*pg_num, rd_wrt, &cinhcodes);
        inc_pgnum(rc, pg_num, rd_wrt);
        return;
    }
    // Locked, the page is passed in the direction of travel; whatever way it
    // is left, it is locked again, and a key that keeps the page goes to 13.
    if (cinhcodes == 0) {
        screen(inhibit_code_page);
        *rc = page_fields(inhibit_code_page, rd_wrt, &cinhcodes);
    }
    cinhcodes = 1;
    inc_pgnum(rc, pg_num, rd_wrt);
    if (*pg_num == inhibit_code_page) *pg_num = inhibit_code_page - 1;
}

}  // namespace

void set_session_dialogues(const SessionDialogues* replacement) {
    dialogues = replacement != nullptr ? replacement : &real_dialogues;
}

void inc_pgnum(int* key, int* pgnum, int* rdwrt) {
    switch (*key) {
    case kbd::ESC: ask_to_quit(key, rdwrt); return;
    case kbd::F2: load_defaults(pgnum, rdwrt); break;
    case kbd::F3: read_pager(pgnum, rdwrt); break;
    case kbd::F4: write_image(rdwrt); break;
    case key_next: *pgnum = *pgnum >= last_page ? first_page : *pgnum + 1; return;
    case key_previous: *pgnum = *pgnum <= first_page ? last_page : *pgnum - 1; return;
    default: return;
    }
    // The dialogues draw over the frame.
    use_form_colours();
    screen_boarder();
}

void editpager() {
    int pg_num = first_page;
    int rd_wrt = 0;
    int rc = 0;
    cinhcodes = 1;
    use_form_colours();
    screen_boarder();
    error_msg(16);
    while (rc != kbd::ESC) run_page(&rc, &pg_num, &rd_wrt);
}
