/*
 * Runs the file dialogue in a pop-up window: file_rdwrt picks saving or loading, and either path
 * first gets a name from get_file_name and then passes it to save_config or load_config. Their
 * result is returned unchanged, while Esc at the prompt gives -1 before a file is touched. The
 * text settings are saved before the window opens and restored after the closing key press.
 */
#include "forms/config_dialogue.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "config/config_save_load.h"
#include "forms/field_engine.h"
#include "image/family.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"

namespace {

constexpr int name_width = 8;

void wait_any_key() {
    if (kbd::getch() == 0) kbd::getch();  // an extended key's scan code too
}

}  // namespace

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
