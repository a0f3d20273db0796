// program --orders FILE: a work order, checked as a whole before any pager.
#pragma once

#include <string>

#include "cli/commands.h"

struct WorkOrderArgs {
    std::string orders;  // the order file
    std::string base;    // the command's configuration file: the base of rows that name none
    int model = 0;
    bool check_only = false;  // --check: check the order, touch no pager
    std::string report;       // --report FILE: one CSV row per order row ("" for none)
};

int run_work_order(const WorkOrderArgs& args, const CommandContext& ctx);
