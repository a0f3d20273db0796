#include "cli/exit_status.h"

#include "cli/help_text.h"

std::span<const ExitStatusMeaning> exit_status_table() {
    static const ExitStatusMeaning table[] = {
        {"0", "done"},
        {"1", "a pager failed a step or its verification (a batch: any pager); diff: the files differ"},
        {"2", "usage: an unknown command or option, a missing or bad argument, an empty port, an empty "
              "or unreadable password file"},
        {"3", "a configuration file cannot be read, is a directory, is malformed, or is not this "
              "program's (the name must end in .cfw / .cf8); a password file that is not a regular file "
              "or is larger than 64 bytes"},
        {"4", "the cradle's port cannot be opened"},
        {"5", "no pager answers"},
        {"6", "the pager refused the password"},
        {"7", "the pager is locked"},
        {"8", "the programming register cannot be used"},
        {"9", "a cap code to be programmed is held by another pager (program without --allow-reuse)"},
        {"10", "the pager in the cradle is not the model --model names; nothing was written"},
        {"11", "standard output could not be written (a pager being programmed is finished first)"},
        {"128 + signal", "ended by SIGINT, SIGTERM or SIGHUP"},
    };
    return table;
}

std::string exit_status_lines(std::size_t width) {
    std::string text;
    for (const ExitStatusMeaning& s : exit_status_table())
        text += hanging_lines(s.status, s.meaning, 16, width);
    return text;
}
