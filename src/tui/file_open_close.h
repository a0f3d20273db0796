// Opening and closing the program's files: an existing file is never
// overwritten without asking, and a failed close is reported.
#pragma once

#include <cstdio>
#include <string>

// Opens `fname` (relative to the current directory unless it holds a path)
// with a standard open mode ("r", "w", "rb", ...). For a mode beginning with
// "w", an existing entry of that name, file or directory, first asks caution 8;
// any answer but Y returns null and changes nothing. A failed open returns
// null without a message (the callers report it). A directory is never opened
// for reading.
std::FILE* open_file(const char* fname, const char* mode);

// Closes fp: 1, or -1 after error 20 when the close fails.
int close_file(std::FILE* fp);

// A file written under a temporary name in the target's directory and renamed
// over the target only once it is complete, so the target is never left
// half-written.
struct ReplacementFile {
    std::FILE* fp = nullptr;  // null: refused or could not be created
    std::string temp_name;
    std::string target;
};

// Asks caution 8 exactly as open_file(fname, "w") does, then creates a new
// temporary file beside `fname` for writing.
ReplacementFile open_replacement(const char* fname);

// Closes the temporary file (error 20 when that fails) and, when everything
// was written and closed, renames it over the target: 1. Otherwise the
// temporary file is removed and the target left as it was: -1.
int finish_replacement(ReplacementFile& file);
