// The model selection menu.
#pragma once

// Shows the model menu of this family's models until a valid key is typed. A
// model key sets `pauid` and gives 1; the key 0 gives -1. The key of a
// 2400-baud model works only while the 2400-baud model is enabled.
int run_model_menu();

// The menu of each program (each defined by its family only).
int get_wide_model();
int get_alpha_model();
