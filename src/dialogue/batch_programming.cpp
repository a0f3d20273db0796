#include "dialogue/batch_programming.h"

#include "dialogue/dialogue_family.h"
#include "dialogue/dialogue_keys.h"
#include "forms/field_engine.h"
#include "image/addresses.h"
#include "link/serial_line.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "tui/error_msg.h"
#include "tui/popup_box.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"
#include "workflow/address_dealer.h"
#include "workflow/pager_entry.h"
#include "workflow/pager_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

namespace {

using kbd::ENTER;
using kbd::ESC;

// The row below the documented step rows: the backup before the write, the
// verification after it.
constexpr int check_label_column = 27;
constexpr const char* backup_label = "Backing Up Pager Memory";
constexpr const char* verify_label = " Verifying Pager Memory";

// ---------------------------------------------------------------- setup ---

// Number of pagers: the field is asked again until it ends with Enter, Esc
// or a digit that fills it. Returns false on Esc.
bool ask_number_of_pagers(pgm_info* pinfo) {
    char text[8];  // four digits and room to spare
    std::snprintf(text, sizeof text, "%d", pinfo->num_pgrs);
    int changed = 0;  // the dialogue's fields store nothing into the image
    int key;
    do {
        key = go_field_str(24, 3, 4, &changed, text, dummy, ENTRY_DIGITS, 0);
    } while (key != ENTER && key != ESC && !is_field_filled(key));
    if (key == ESC) return false;
    pinfo->num_pgrs = static_cast<std::int16_t>(std::atoi(text));
    return true;
}

void show_step_question(const pgm_info* pinfo) {
    con::gotoxy(35, 3);
    con::cprintf("Increment Value(0,1,8)? - %d\b", pinfo->inc_value);
}

bool ask_step(pgm_info* pinfo) {
    if (pinfo->num_pgrs <= 1) return true;
    for (;;) {
        show_step_question(pinfo);
        const int key = read_answer_key();
        if (key == ESC) return false;
        if (key == '\r') return true;
        if (key == '0' || key == '1' || key == '8') {
            pinfo->inc_value = static_cast<std::int16_t>(key - '0');
            return true;
        }
    }
}

bool ask_group_password(char* group_psw) {
    int changed = 0;
    for (;;) {
        char first[5] = "";
        con::gotoxy(3, 4);
        con::cputs("Current Group Password?:");
        if (go_field_str(28, 4, 4, &changed, first, dummy, ENTRY_ALPHANUMERIC, 1) == ESC) return false;
        con::gotoxy(35, 4);
        con::cputs("Password Verification:");
        std::memset(group_psw, 0, 5);
        if (go_field_str(58, 4, 4, &changed, group_psw, dummy, ENTRY_ALPHANUMERIC, 1) == ESC) return false;
        if (std::strcmp(first, group_psw) == 0) return true;
    }
}

bool mark_question_for(const pgm_info* pinfo, int k) {
    return pinfo->ids[k - 1] != 0 && pinfo->num_pgrs > 1 && k <= 2;
}

void show_mark(const pgm_info* pinfo, int k) {
    con::gotoxy(24, 7 + k);
    if (pinfo->ids[k - 1] != 0 && pinfo->num_pgrs > 1)
        con::putch(((pinfo->repeat_bits >> (k - 1)) & 1) ? 'Y' : 'N');
    else
        con::putch('-');
}

void show_address_row(const pgm_info* pinfo, int k) {
    con::gotoxy(6, 7 + k);
    con::cprintf("%d", k);
    con::gotoxy(13, 7 + k);
    con::cprintf("%.7ld", static_cast<long>(pinfo->ids[k - 1]));
}

// Asks the mark of address k (1 or 2). Returns false on Esc.
bool ask_mark(pgm_info* pinfo, int k) {
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << (k - 1));
    for (;;) {
        show_address_row(pinfo, k);
        show_mark(pinfo, k);
        con::putch('\b');
        const int key = read_answer_key();
        if (key == ESC) return false;
        if (key == 'Y')
            pinfo->repeat_bits |= bit;
        else if (key == 'N')
            pinfo->repeat_bits &= static_cast<std::uint16_t>(~bit);
        else if (key != '\r')
            continue;
        return true;
    }
}

bool ask_address_marks(pgm_info* pinfo) {
    con::gotoxy(3, 6);
    con::cputs("Address");
    con::gotoxy(13, 6);
    con::cputs("Current");
    con::gotoxy(23, 6);
    con::cputs(pinfo->inc_value == 8 ? "Inc" : "Rpt");
    horz_line(2, 29, 7);
    for (int k = 1; k <= 6; ++k) {
        show_address_row(pinfo, k);
        if (!mark_question_for(pinfo, k)) {
            con::gotoxy(24, 7 + k);
            con::putch('-');
            continue;
        }
        if (!ask_mark(pinfo, k)) return false;
        pinfo->repeat_bits = normalize_marks(pinfo->repeat_bits);
        for (int row = 1; row <= 6; ++row) show_mark(pinfo, row);
    }
    return true;
}

// 'Y' runs the batch, 'N' asks everything again, Esc aborts.
int ask_confirmation() {
    for (;;) {
        con::gotoxy(23, 14);
        con::cputs(dialogue_family().confirm_text);
        const int key = read_answer_key();
        if (key == 'Y' || key == 'N' || key == ESC) return key;
    }
}

// ---------------------------------------------------------------- batch ---

// The batch's notice over the progress window: the pop-up box in the error
// colours with the batch's shading. Returns the key that closed it, or -1 when
// there was no memory for the box (then `fallback` is shown in the message
// area and no key is read).
int batch_box(std::span<const BoxLine> lines, const char* fallback) {
    const BoxStyle style{colors[error_fg], colors[error_bg], colors[batch_shade]};
    return show_popup_box(style, lines, BoxClose::on_key, fallback, -1);
}

int wrong_group_password_box() {
    static constexpr BoxLine lines[] = {
        {5, 1, "Pager Contains a different Group Password"},
        {15, 3, "than the one specified."},
        {6, 5, "Please Insert New Pager For Programming!"},
        {4, 7, "Press Any key to Continue Or <ESC> to Abort"},
    };
    return batch_box(lines, "Group Password Invalid ESC - Abort");
}

// Says which address the advance drove where no pager may be given it, and
// that the batch ends there. `programmed` is the pager just done.
void unusable_address_box(const UnusableAddress& unusable, int programmed, bool more_pagers) {
    const int slot = unusable.slot;
    const std::int32_t id = unusable.id;
    const bool reserved = is_test_code(id);
    char title[50], which[50], kept[64], fallback[80];
    if (more_pagers)
        std::snprintf(title, sizeof title, "Pager %d NOT Programmed: Batch Stopped!", programmed + 1);
    else
        std::snprintf(title, sizeof title, "Batch Done: Addresses NOT Advanced!");
    std::snprintf(which, sizeof which, "Address %d would become %.7ld,", slot + 1, static_cast<long>(id));
    if (programmed > 0)
        std::snprintf(kept, sizeof kept, "The editor keeps the addresses of pager %d.", programmed);
    else
        std::snprintf(kept, sizeof kept, "No pager was programmed.");
    std::snprintf(fallback, sizeof fallback, "Address %d would become %.7ld: batch stopped", slot + 1,
                  static_cast<long>(id));
    const BoxLine lines[] = {
        {5, 1, title},
        {5, 3, which},
        {5, 4,
         reserved ? "a code reserved for the pager's test code." : "outside the valid range 8 to 2097151."},
        {5, 5, kept},
        {12, 7, "Press any Key to Continue:"},
    };
    batch_box(lines, fallback);
}

// Says why pager `pager` was not programmed; the user goes on (any key) or
// ends the batch (Esc). Returns the key.
int refused_pager_box(int pager, const std::string& why) {
    char title[50], fallback[80];
    std::snprintf(title, sizeof title, "Pager %d NOT Programmed:", pager);
    const std::string reason = why.substr(0, 45);
    std::snprintf(fallback, sizeof fallback, "Pager %d NOT Programmed ESC - Abort", pager);
    const BoxLine lines[] = {
        {5, 1, title},
        {5, 3, reason.c_str()},
        {4, 7, "Press Any key to Continue Or <ESC> to Abort"},
    };
    return batch_box(lines, fallback);
}

void show_pager_heading() {
    con::gotoxy(35, 6);
    con::cputs("Pager #:");
    con::gotoxy(50, 6);
    con::cputs("  Status");
    horz_line(35, 65, 7);
}

// Says what verification found different on pager `pager`; any key goes
// on with the batch, Esc ends it. Returns the key.
int mismatch_box(int pager, const PagerOutcome& outcome) {
    char title[50], fallback[80];
    std::snprintf(title, sizeof title, "Pager %d FAILED Verification:", pager);
    std::snprintf(fallback, sizeof fallback, "Pager %d FAILED Verification ESC - Abort", pager);
    std::string field, sent, read;
    if (outcome.mismatches.empty()) {
        field = outcome.result == link_invalid_password ? "The pager refused the password."
                                                        : "The pager could not be read back.";
    } else {
        const Mismatch& m = outcome.mismatches.front();
        field = m.field.substr(0, 45);
        sent = ("Sent: " + m.sent).substr(0, 45);
        read = ("Read: " + m.read).substr(0, 45);
    }
    const BoxLine lines[] = {
        {5, 1, title},
        {5, 2, field.c_str()},
        {5, 3, sent.c_str()},
        {5, 4, read.c_str()},
        {4, 7, "Press Any key to Continue Or <ESC> to Abort"},
    };
    return batch_box(lines, fallback);
}

void show_pager_start(const pgm_info* pinfo, int pager) {
    for (int k = 0; k < 6; ++k) {
        con::gotoxy(13, 8 + k);
        con::cprintf("%.7ld", static_cast<long>(pinfo->ids[k]));
    }
    con::gotoxy(44, 6);
    con::cprintf("%d", pager);
    for (int row = 8; row <= 12; ++row) {
        con::gotoxy(50, row);
        con::cputs("        ");
    }
    const ProgrammingSettings& settings = programming_settings();
    if (settings.verify || !settings.backup_dir.empty())
        print_at(check_label_column, 13, "                               ");
}

// The programming steps' labels (column 35) and verdicts (column 50), one
// row each.
class ProgramProgress : public StepObserver {
public:
    void step_started(Step step, int) override {
        if (step == Step::backup || step == Step::verify) {
            print_at(check_label_column, 13, step == Step::backup ? backup_label : verify_label);
            print_at(50, 13, "        ");
            return;
        }
        if (const Row* row = row_of(step); row && row->label_width > 0)
            print_at(35, row->y, label_of(*row).c_str());
    }
    void step_result(Step step, int rc, int) override {
        const Row* row = row_of(step);
        if (row == nullptr) return;
        if (rc < 0)
            print_at(50, row->y, row->failed);
        else if (row->label_width > 0 || row->y == 13)
            print_at(50, row->y, "  Passed");
    }

private:
    // A row's label is the step's, padded to label_width (0: the row shows
    // no label of its own).
    struct Row {
        Step step;
        int y;
        std::size_t label_width;
        const char* failed;
    };
    static std::string label_of(const Row& row) {
        std::string label = step_label(row.step);
        label.resize(std::max(label.size(), row.label_width), ' ');
        return label;
    }
    static const Row* row_of(Step step) {
        static constexpr Row rows[] = {
            {Step::write_password, 8, 8, "FAILED"},
            {Step::write_system, 9, 15, "  FAILED"},
            {Step::write_messages, 10, 15, "  FAILED"},
            {Step::set_time, 11, 15, "  FAILED"},
            {Step::set_date, 12, 15, "  FAILED"},
            // The clock record carries the time and the date: a refusal
            // shows in the last row's verdict.
            {Step::write_clock, 12, 0, "  FAILED"},
            // Below the documented rows, only when the editor backs up or
            // verifies: labels that end where the verdicts begin.
            {Step::backup, 13, 0, "  FAILED"},
            {Step::verify, 13, 0, "  FAILED"},
        };
        for (const Row& row : rows)
            if (row.step == step) return &row;
        return nullptr;
    }
};

// The keys around the entry handshake: a key typed while no pager answered
// is read (it ended the handshake); any other keys typed meanwhile are
// dropped before the pager is answered.
class EntryKeys : public StepObserver {
public:
    void step_result(Step step, int rc, int) override {
        if (step != Step::entry) return;
        if (rc == link_not_acknowledged && kbd::kbhit())
            key_ = read_whole_key();
        else
            discard_waiting_keys();
    }
    // The key that ended the handshake, or 0.
    int key() const { return key_; }

private:
    int key_ = 0;
};

// Tries entries until a pager is in command mode (true) or the user presses
// Esc (false). A key typed meanwhile is read instead of trying an entry.
bool enter_next_pager(const char* group_psw) {
    const PasswordAnswer answer = answer_with(group_psw, PasswordUse::group);
    for (;;) {
        int key = 0;
        if (kbd::kbhit()) {
            key = read_whole_key();
        } else {
            EntryKeys keys;
            const EnteredPager entered = enter_pager(answer, keys);
            if (keys.key() != 0) {
                if (keys.key() == ESC) return false;
                continue;
            }
            if (entered.result == link_passed) return true;
            if (entered.asked_password)
                key = wrong_group_password_box();
            else if (const int box = link_error_number(entered.result); box != 0)
                key = error_msg(box);
        }
        if (key == ESC) return false;
    }
}

}  // namespace

int ask_batch_setup(pgm_info* pinfo, char* group_psw) {
    for (;;) {
        if (!ask_number_of_pagers(pinfo)) return ESC;
        if (!ask_step(pinfo)) return ESC;
        if (!ask_group_password(group_psw)) return ESC;
        if (!ask_address_marks(pinfo)) return ESC;
        const int answer = ask_confirmation();
        if (answer == ESC) return ESC;
        if (answer == 'Y') return 1;
    }
}

namespace {

PagerPlan plan_for(int pager, const char* group_psw) {
    PagerPlan plan;
    plan.pager = pager;
    plan.verify = programming_settings().verify;
    plan.backup_dir = programming_settings().backup_dir;
    plan.password = group_psw;
    plan.password_use = PasswordUse::group;
    return plan;
}

}  // namespace

int go_do_programming(pgm_info* pinfo, const char* group_psw, BatchOutcome* outcome) {
    BatchOutcome local;
    BatchOutcome& result = outcome ? *outcome : local;
    result = BatchOutcome{};
    const ReportedBatch report(*pinfo);
    AddressDealer dealer(*pinfo);
    show_pager_heading();
    std::optional<DealtPager> dealt = dealer.next();
    if (!dealt && dealer.unusable()) {
        unusable_address_box(*dealer.unusable(), 0, true);
        result.stopped = true;
        return 1;
    }
    while (dealt) {
        const int pager = dealt->pager;
        con::gotoxy(17, 14);
        con::cprintf("Any Key-Program Pager %d <ESC-Abort>", pager);
        result.last_key = read_whole_key();
        if (result.last_key == ESC) return 1;
        show_pager_start(pinfo, pager);
        if (!enter_next_pager(group_psw)) {
            result.last_key = ESC;
            return 1;
        }
        ProgramProgress progress;
        const PagerOutcome programmed = program_entered_pager(plan_for(pager, group_psw), progress);
        if (programmed.result == 1)
            ++result.pagers_passed;
        else
            ++result.pagers_failed;
        int key = 0;
        if (!programmed.refusal.empty())
            key = refused_pager_box(pager, programmed.refusal);
        else if (programmed.failed_step == Step::verify && programmed.result < 0)
            key = mismatch_box(pager, programmed);
        if (key == ESC) {
            result.last_key = ESC;
            return 1;
        }
        if (!dealer.advancing()) {
            dealt = dealer.next();
            continue;
        }
        // The image leaves the batch with the addresses of the place after
        // its last pager. An address no pager may have (out of range, or a
        // test code) must not reach the next pager nor stay in the image for
        // a later batch.
        const bool last = pager >= pinfo->num_pgrs;
        const std::optional<DealtPager> following = last ? dealer.after_batch() : dealer.next();
        if (!following) {
            unusable_address_box(*dealer.unusable(), pager, !last);
            result.stopped = true;
            return 1;
        }
        std::copy(std::begin(following->ids), std::end(following->ids), std::begin(pinfo->ids));
        store_ids_in_image(pinfo);
        dealt = last ? std::nullopt : following;
    }
    return 1;
}
