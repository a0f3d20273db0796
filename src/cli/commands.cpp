#include "cli/commands.h"

#include <array>

std::span<const Command> commands() {
    static constexpr std::array<Command, 0> table{};
    return table;
}
