// The model selection menu.
#pragma once

// Shows the model menu of this family's models until a valid key is typed. A
// model key sets `pauid` and gives 1; the key 0 gives -1. The key of a
// 2400-baud model works only while the 2400-baud model is enabled.
int run_model_menu();

// Where the prompt and the "2400 BAUD SYSTEM IS NOT SELECTED!" notice stand
// below the menu's models, which begin on row 9: rows 12 and 15 for up to
// three models, each further model one row lower.
struct ModelMenuLayout {
    int prompt_row;
    int notice_row;
};
ModelMenuLayout model_menu_layout(int model_count);

// The menu of each program (each defined by its family only).
int get_wide_model();
int get_alpha_model();
