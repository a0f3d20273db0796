// Replacing the running program with another one (the family menu program).
#pragma once

#include <string>
#include <vector>

namespace overlay {

// Runs `program` from the current directory (never searched along PATH) with
// the argument list `args` (args[0] included), after giving the terminal back.
// Returns only on failure, with -1.
int exec_program(const std::string& program, const std::vector<std::string>& args);

// Tests replace the overlay so that nothing is executed.
using Handler = int (*)(const std::string& program, const std::vector<std::string>& args);
void set_handler(Handler handler);  // nullptr: the real overlay

}  // namespace overlay
