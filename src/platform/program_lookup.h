// Finding the other programs of the system by name: beside the running
// program's own executable first, then in the folders of PATH. A name is a
// plain file name, never a path, so nothing from outside can choose the file.
#pragma once

#include <string>

namespace programs {

// The running program's executable, symbolic links followed; empty when it
// cannot be told.
std::string own_executable();

// The folder of the running program's executable (symbolic links followed);
// empty when it cannot be told.
std::string own_folder();

// The executable `name` beside the running program, else in the first
// absolute PATH folder that holds it (relative PATH entries, such as an empty
// one, are passed over: they would depend on the working folder). Empty when
// there is none or `name` is not a plain file name.
std::string find_program(const std::string& name);

}  // namespace programs
