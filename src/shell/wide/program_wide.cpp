/*
 * Supplies the wide program's family record; leaving its model menu with 0 ends the program.
 */
#include "shell/model_menu.h"
#include "shell/program_family.h"

namespace {

constexpr ProgramFamily wide_family{.menu_exit_returns_to_menu_program = false, .model_menu = get_wide_model};

}  // namespace

const ProgramFamily& program_family() { return wide_family; }

int get_wide_model() { return run_model_menu(); }
