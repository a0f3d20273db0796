// `program` on several cradles (--port given more than once): the
// configuration loaded once, then the batch on every cradle at once.
#pragma once

#include <string>

#include "cli/commands.h"

struct GangProgramArgs {
    std::string file;
    int model = 0;
    int count = 1;
    int step = 1;
    unsigned marks = 0;  // bit i: address i + 1 is marked (before the marks are spread)
    bool verify = true;
    std::string group_password_file;
    int wait_seconds = 30;  // for each cradle's first pager to answer
};

int program_on_several_cradles(const GangProgramArgs& args, const CommandContext& ctx);
