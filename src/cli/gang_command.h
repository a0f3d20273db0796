// `program` on several cradles: FILE.cfw with --port given once per cradle.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/commands.h"

CommandRun declare_gang_program(CLI::App& app);

// Marks of the batch settings for the addresses (1 and/or 2) that `advance`
// names: with step 1 the marked addresses are the ones kept, with any
// other step the ones advanced. An empty list: step 1 advances every
// address, any other step address 1.
std::uint16_t marks_for_advance(int step, const std::vector<int>& advance);
