// Files in the current directory.
#pragma once

namespace files {

// True when a file or directory of that name exists (a directory search).
bool name_exists(const char* name);

}  // namespace files
