// The exit statuses of the subcommands: one per kind of trouble, so that a
// script can tell a pager that failed from a cradle that is not there. The
// table below is the one list of them: --help prints it, and the README's
// and the manual page's tables are checked against it.
#pragma once

#include <span>
#include <string>

enum ExitStatus : int {
    exit_ok = 0,
    exit_failed = 1,         // a pager failed a step or its verification; diff: the files differ
    exit_usage = 2,          // the command line was not understood
    exit_bad_file = 3,       // a configuration file cannot be read or is malformed
    exit_port = 4,           // the cradle's port cannot be opened
    exit_no_pager = 5,       // no pager answers the handshake
    exit_password = 6,       // the pager refused the password
    exit_locked = 7,         // the pager is locked after wrong passwords
    exit_register = 8,       // the programming register cannot be opened or written
    exit_reuse = 9,          // a cap code to be programmed is held by another pager
    exit_wrong_model = 10,   // the pager in the cradle is not the model --model names
    exit_output = 11,        // standard output could not be written
    exit_interrupted = 128,  // plus the signal: ended by SIGINT, SIGTERM, SIGHUP
};

struct ExitStatusMeaning {
    const char* status;   // "0" ... "11", "128 + signal"
    const char* meaning;  // one sentence without a full stop
};

// Every status of the subcommands, in order.
std::span<const ExitStatusMeaning> exit_status_table();

// The table as --help prints it: "  4             the cradle's ...", each
// meaning wrapped to `width` columns.
std::string exit_status_lines(std::size_t width);
