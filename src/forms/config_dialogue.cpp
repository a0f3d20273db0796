#include "forms/config_dialogue.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/config_file.h"
#include "config/config_write.h"
#include "config/text_scanner.h"
#include "forms/field_engine.h"
#include "image/family.h"
#include "link/serial_line.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/notes.h"
#include "tui/error_msg.h"
#include "tui/file_open_close.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"

namespace {

constexpr int name_width = 8;
constexpr int cannot_open_error = 13;
constexpr int first_step_row = 9;
constexpr int status_column = 50;

constexpr const char* save_labels[config_step_count] = {
    "Writing System Info", "Writing Pre-Programmed Messages", "Writing INH Codes"};
constexpr const char* load_labels[config_step_count] = {
    "Reading System Info", "Reading Pre-Programmed Messages", "Reading INH Codes"};

void wait_any_key() {
    if (kbd::getch() == 0) kbd::getch();  // an extended key's scan code too
}

// The progress lines: "Progress"/"Status", the rule, and for each part its
// label and "Complete".
void show_progress_header() {
    con::gotoxy(10, 7);
    con::cputs("Progress");
    con::gotoxy(50, 7);
    con::cputs("Status");
    horz_line(10, 60, 8);
}

void show_step(const char* const* labels, int step, bool complete) {
    if (step < 0 || step >= config_step_count) return;
    const int row = first_step_row + step;
    con::gotoxy(complete ? status_column : 10, row);
    con::cputs(complete ? "Complete" : labels[step]);
}

void show_save_step(int step, bool complete) { show_step(save_labels, step, complete); }
void show_load_step(int step, bool complete) { show_step(load_labels, step, complete); }

void show_save_failed(int step) {
    con::gotoxy(status_column, first_step_row + step);
    con::cputs("FAILED");
}

// Writes part `step` of the file. The last part is complete only once the
// whole file is on the disk under its own name.
bool write_part(ReplacementFile& file, int step) {
    const std::string part = format_config_part(config_family(), step);
    if (std::fwrite(part.data(), 1, part.size(), file.fp) != part.size() || std::fflush(file.fp) != 0)
        return false;
    return step + 1 < config_step_count || finish_replacement(file) > 0;
}

// The dialogue's box has no room for why: it goes to the trace, and to
// standard error once the terminal is given back.
void report_not_saved(const char* fname, const ReplacementFile& file) {
    if (file.refused || file.failure.empty()) return;
    const std::string text = std::string(fname) + ": not saved: " + file.failure;
    trace_note(text);
    notes::add(text);
}

}  // namespace

int save_config(const char* fname) {
    ReplacementFile file = open_replacement(fname, access_for_image());
    if (file.fp == nullptr) {
        report_not_saved(fname, file);
        return -1;
    }
    show_progress_header();
    for (int step = 0; step < config_step_count; ++step) {
        show_save_step(step, false);
        if (!write_part(file, step)) {
            if (file.failure.empty()) file.failure = files::write_failure_reason(errno);
            show_save_failed(step);
            report_not_saved(fname, file);
            return -1;  // the temporary file goes with `file`
        }
        show_save_step(step, true);
    }
    return 1;
}

int load_config(const char* fname) {
    std::FILE* fp = open_file(fname, "r");
    if (fp == nullptr) {
        error_msg(cannot_open_error);
        return -1;
    }
    show_progress_header();
    FileSource source(fp, longest_text_file);
    TextScanner in(source, true);
    read_config(in, config_family(), show_load_step);
    close_file(fp);  // a failed close is reported; what was read stays
    return 1;
}

int get_file_name(char* fname) {
    if (fname == nullptr) return -1;
    const PagerFamily& family = this_family();
    const std::string prompt = std::string("Enter File Name(None for ") + family.default_file_name + "): ";
    con::gotoxy(5, 5);
    con::cputs(prompt.c_str());
    char typed[name_width + 1];
    // Eight typed characters and the terminator leave 4 of fname's 13 bytes for the extension. An
    // ending key other than Esc, such as F2 or an arrow, accepts what was typed so far.
    if (do_field(name_width, 43, 5, typed, ENTRY_PRINTABLE, 0) == kbd::ESC) return -1;
    // A name of blanks only is no name: it would make a file nobody can see.
    if (std::strspn(typed, " ") == std::strlen(typed))
        std::snprintf(fname, file_name_size, "%s", family.default_file_name);
    else
        std::snprintf(fname, file_name_size, "%s%s", typed, family.file_extension);
    return 1;
}

int wrt_to_file() {
    char fname[file_name_size];
    if (get_file_name(fname) < 0) return -1;
    return save_config(fname);
}

int rd_from_file() {
    char fname[file_name_size];
    if (get_file_name(fname) < 0) return -1;
    return load_config(fname);
}

int file_rdwrt(int rdwrt) {
    con::TextInfo saved{};
    save_text_settings(&saved);
    pop_window(7, 5, 75, 20, 0, colors[file_dialogue_fg], colors[file_dialogue_bg], colors[file_dialogue_bg]);
    con::gotoxy(17, 1);
    con::cputs(rdwrt != 0 ? "Writing System Parameters to File" : "Reading System Parameters From File");
    const int result = rdwrt != 0 ? wrt_to_file() : rd_from_file();
    con::gotoxy(17, 14);
    con::cputs("Please Press <Return> to Continue");
    wait_any_key();
    restore_text_settings(&saved);
    return result;
}
