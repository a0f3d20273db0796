// read, program and verify: the pager in the cradle against a configuration
// file, without a terminal.
#pragma once

#include "cli/commands.h"

CommandRun declare_read(CLI::App& app);
CommandRun declare_program(CLI::App& app);
CommandRun declare_verify(CLI::App& app);
