/*
 * Moves the configuration between the image and a named file in three parts, with a progress line
 * for each. A save formats a part, writes and flushes it, and only then marks its line; the last
 * part also has to get through finish_replacement. A load passes show_load_step to the reader,
 * which calls it as each part begins and ends. The progress rows are fixed screen positions, so
 * the header is drawn before the first step.
 */
#include "config/config_save_load.h"

#include <cstdio>
#include <string>

#include "config/config_file.h"
#include "platform/console.h"
#include "tui/error_msg.h"
#include "tui/file_open_close.h"
#include "tui/text_windows.h"

namespace {

constexpr int cannot_open_error = 13;
constexpr int first_step_row = 9;

constexpr const char* save_labels[config_step_count] = {
    "Writing System Info", "Writing Pre-Programmed Messages", "Writing INH Codes"};
constexpr const char* load_labels[config_step_count] = {
    "Reading System Info", "Reading Pre-Programmed Messages", "Reading INH Codes"};

constexpr int status_column = 50;

// Step 2 lands on row 9 + 2 = 11. Completion adds the status at column 50 and leaves the label at
// column 10 standing. Steps outside 0..2 draw nothing, which also keeps the index inside the label
// table.
void show_step(const char* const* labels, int step, bool complete) {
    if (step < 0 || step >= config_step_count) return;
    const int row = first_step_row + step;
    con::gotoxy(complete ? status_column : 10, row);
    con::cputs(complete ? "Complete" : labels[step]);
}

void show_save_failed(int step) {
    con::gotoxy(status_column, first_step_row + step);
    con::cputs("FAILED");
}

files::Access access_for_image() {
    return config_holds_password() ? files::Access::owner_only : files::Access::usual;
}

// Writes part `step` of the file. The last part is complete only once the
// whole file is on the disk under its own name.
bool write_part(ReplacementFile& file, int step) {
    const std::string part = format_config_part(config_family(), step);
    // The flush brings a full disk to light now, while this part's line can still say so, instead
    // of leaving it to a later part.
    if (std::fwrite(part.data(), 1, part.size(), file.fp) != part.size() || std::fflush(file.fp) != 0)
        return false;
    // Steps 0 and 1 end here; for step 2 the test 3 < 3 fails and the replacement is finished.
    return step + 1 < config_step_count || finish_replacement(file) > 0;
}

}  // namespace

void show_progress_header() {
    con::gotoxy(10, 7);
    con::cputs("Progress");
    con::gotoxy(50, 7);
    con::cputs("Status");
    horz_line(10, 60, 8);
}

void show_save_step(int step, bool complete) { show_step(save_labels, step, complete); }
void show_load_step(int step, bool complete) { show_step(load_labels, step, complete); }

int save_config(const char* fname) {
    ReplacementFile file = open_replacement(fname, access_for_image());
    if (file.fp == nullptr) return -1;
    show_progress_header();
    for (int step = 0; step < config_step_count; ++step) {
        show_save_step(step, false);
        if (!write_part(file, step)) {
            show_save_failed(step);
            return -1;  // the temporary file goes with `file`
        }
        show_save_step(step, true);
    }
    return 1;
}

int write_config_file(const char* path) {
    ReplacementFile file = create_replacement(path, access_for_image());
    if (file.fp == nullptr) return -1;
    const std::string text = format_config(config_family());
    // A short write returns before finish_replacement, so the file at `path` is not replaced.
    if (std::fwrite(text.data(), 1, text.size(), file.fp) != text.size()) return -1;
    return finish_replacement(file);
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
