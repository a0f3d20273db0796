/*
 * Supplies the alpha program's family record; leaving its model menu with 0 returns to the menu
 * program.
 */
#include "shell/model_menu.h"
#include "shell/program_family.h"

namespace {

constexpr ProgramFamily alpha_family{.menu_exit_returns_to_menu_program = true,
                                     .model_menu = get_alpha_model};

}  // namespace

const ProgramFamily& program_family() { return alpha_family; }

int get_alpha_model() { return run_model_menu(); }
