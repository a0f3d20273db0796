// What the program entry does differently per pager family, beside the
// family's descriptor (image/family.h): defined once by each family's part.
#pragma once

struct ProgramFamily {
    // Leaving the model menu with 0: true returns to the menu program (with
    // model id 0), false ends the program with exit status -1.
    bool menu_exit_returns_to_menu_program;
    // The family's model menu (get_wide_model / get_alpha_model).
    int (*model_menu)();
};

const ProgramFamily& program_family();
