// show and diff: what configuration files hold, page by page, as the
// editor's pages show it, without a pager or a terminal.
#pragma once

#include "cli/commands.h"

CommandRun declare_show(CLI::App& app);
CommandRun declare_diff(CLI::App& app);
