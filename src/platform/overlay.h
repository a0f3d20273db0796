// Replacing the running program with another one (the family menu program).
#pragma once

#include <string>
#include <vector>

namespace overlay {

// Runs `program` from the current directory (never searched along PATH) with
// the argument list `args` (args[0] included), after giving the terminal back.
// Returns only on failure, with -1.
int exec_program(const std::string& program, const std::vector<std::string>& args);

// Replaces the running program with the executable at `path` (found by the
// caller, see program_lookup.h), after giving the terminal back. Returns only
// on failure, with -1; the terminal then stays given back.
int exec_file(const std::string& path, const std::vector<std::string>& args);

// Runs the executable at `path` as a child with the terminal given back and
// waits for it to end. While it runs, Ctrl-C and Ctrl-\ are the child's
// alone (this program ignores them). Returns its exit status (128 + signal
// when a signal ended it), or -1 when it could not be started. The caller
// takes the terminal again.
int run_and_wait(const std::string& path, const std::vector<std::string>& args);

// What this program must close before another program takes over or starts
// (the register, whose file another program copies or opens): run before
// every overlay and every child program. nullptr: nothing.
using BeforeExec = void (*)();
void set_before_exec(BeforeExec action);

// Tests replace the overlay so that nothing is executed.
using Handler = int (*)(const std::string& program, const std::vector<std::string>& args);
void set_handler(Handler handler);  // nullptr: the real overlay

}  // namespace overlay
