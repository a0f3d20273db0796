#include <array>

#include "shell/model_menu.h"
#include "shell/program_family.h"

namespace {

// 103 is encoded like 100.
constexpr std::array<MenuModel, 3> wide_models{{
    {'1', 97, "Vantoria 512  Baud KM9-51P", 97},
    {'2', 100, "Vantoria 1200 Baud KM9-51R", 100},
    {'3', 103, "Vantoria 2400 Baud KM9-51T", 100},
}};

constexpr ProgramFamily wide_family{"wideedit", "KESTRAN.EXE", wide_models, '3', false, get_wide_model};

}  // namespace

const ProgramFamily& program_family() { return wide_family; }

int get_wide_model() { return run_model_menu(wide_family); }
