#include <array>

#include "shell/model_menu.h"
#include "shell/program_family.h"

namespace {

constexpr std::array<MenuModel, 2> alpha_models{{
    {'1', 98, "Tirovan 512  Baud KM9-50P", -1},
    {'2', 101, "Tirovan 1200 Baud KM9-50R", -1},
}};

constexpr ProgramFamily alpha_family{"alphaedit", "MORVISK.EXE", alpha_models, 0, true, get_alpha_model};

}  // namespace

const ProgramFamily& program_family() { return alpha_family; }

int get_alpha_model() { return run_model_menu(alpha_family); }
