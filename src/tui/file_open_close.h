// Opening and closing the program's files: an existing file is never
// overwritten without asking, and a failed close is reported.
#pragma once

#include <cstdio>
#include <string>

#include "platform/files.h"

// Opens `fname` (relative to the current directory unless it holds a path)
// with a standard open mode ("r", "w", "rb", ...). For a mode beginning with
// "w", an existing entry of that name, file or directory, first asks caution 8;
// any answer but Y returns null and changes nothing. A failed open returns
// null without a message (the callers report it). Only a regular file is
// opened for reading (never a directory, FIFO or device), and that open
// never blocks.
std::FILE* open_file(const char* fname, const char* mode);

// Closes fp: 1, or -1 after error 20 when the close fails.
int close_file(std::FILE* fp);

// A file written under a temporary name in the target's folder and renamed
// over the target only once it is complete, so the target is never left
// half-written. One that is not finished (a failed write, an error thrown
// while writing) is closed and removed when it goes away.
struct ReplacementFile {
    ReplacementFile() = default;
    ReplacementFile(std::FILE* file, std::string temporary, std::string replaced);
    ~ReplacementFile();
    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&& other) noexcept;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Closes and removes the temporary file, leaving the target as it was.
    void discard();

    std::FILE* fp = nullptr;  // null: refused or could not be created
    std::string temp_name;
    std::string target;
    bool refused = false;  // the user did not answer Y to overwriting
    // Why it could not be created or finished, in words ("disk full", "a
    // symbolic link of another user"); empty while nothing went wrong.
    std::string failure;
};

// Asks caution 8 exactly as open_file(fname, "w") does, then creates the
// temporary file (see create_replacement). A name no save may go to (see
// create_replacement) is refused without asking.
ReplacementFile open_replacement(const char* fname, files::Access access = files::Access::usual);

// Creates a new temporary file beside `fname` for writing, without asking:
// a name of its own that no other file or link can have taken; readable as
// `access` says. A symbolic link at `fname` that is the user's own and leads
// to a file of the user's own is kept: that file is replaced. Any other link,
// a folder, a FIFO or a device is refused (no file, `failure` says why).
ReplacementFile create_replacement(const char* fname, files::Access access = files::Access::usual);

// Writes the temporary file through to the disk, closes it (error 20 when
// that fails) and, when everything was written and closed, renames it over
// the target and puts the rename on the disk too: 1. Otherwise the temporary
// file is removed and the target left as it was: -1.
int finish_replacement(ReplacementFile& file);

// Writes all of `text` into `file` and finishes it: "" when the target now
// holds it, else why not in words (the target is then as it was). A file
// that was refused or could not be created says so too.
std::string write_replacement(ReplacementFile& file, const std::string& text);
