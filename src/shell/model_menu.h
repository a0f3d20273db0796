// The model selection menu.
#pragma once

#include "shell/program_family.h"

// Shows the model menu until a valid key is typed. A model key sets `pauid`
// and gives 1; the key 0 gives -1.
int run_model_menu(const ProgramFamily& family);

// The menu of each program (each defined by its family only).
int get_wide_model();
int get_alpha_model();
