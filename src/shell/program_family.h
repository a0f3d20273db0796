// What the program entry does differently per pager family: plain data,
// defined once by each family's part.
#pragma once

#include <span>

struct MenuModel {
    char key;              // the digit typed in the model menu
    int id;                // the model id (`pauid`)
    const char* row_text;  // the menu row after "<key> - "
    int encoding_family;   // the `pajid` it selects; -1 when the family has none
};

struct ProgramFamily {
    const char* program_name;  // for --help and --version
    const char* menu_program;  // the family menu program, in the current directory
    // The models of the menu, in menu order; also the ids the command line may give.
    std::span<const MenuModel> models;
    // The menu key allowed only while the 2400-baud model is enabled; 0 for none.
    char key_needing_2400;
    // Leaving the model menu with 0: true returns to the menu program (with
    // model id 0), false ends the program with exit status -1.
    bool menu_exit_returns_to_menu_program;
    // The family's model menu (get_wide_model / get_alpha_model).
    int (*model_menu)();
};

const ProgramFamily& program_family();
