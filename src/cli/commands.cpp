#include "cli/commands.h"

#include <array>

#include "cli/register_command.h"

std::span<const Command> commands() {
    static const std::array table{register_command};
    return table;
}
