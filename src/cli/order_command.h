// program --orders FILE: a work order, checked as a whole before any pager,
// then programmed row by row on the cradle, each row's pager recorded with
// its reference, so that the same order run again programs only the rows not
// yet done.
#pragma once

#include <string>
#include <vector>

#include "cli/commands.h"

struct WorkOrderArgs {
    std::string orders;  // the order file
    std::string base;    // the command's configuration file: the base of rows that name none
    int model = 0;
    bool check_only = false;        // --check: check the order, touch no pager
    std::string report;             // --report FILE: one CSV row per order row ("" for none)
    std::vector<std::string> redo;  // --redo REFERENCE: programmed again on purpose
    bool verify = true;
    bool ask_between = false;  // "Insert the pager of row 3 and press Enter" on the terminal
    int wait_seconds = 30;
    std::string group_password_file;
};

int run_work_order(const WorkOrderArgs& args, const CommandContext& ctx);
