// Files in the current directory, and new files written beside the one they
// replace.
#pragma once

#include <string>

namespace files {

// True when a file or directory of that name exists (a directory search).
bool name_exists(const char* name);

// Opens an existing regular file for reading: the descriptor, or -1 (errno
// set; EINVAL for anything else: a directory, a FIFO, a device, also through
// a link). Never blocks, as a FIFO without a writer would.
int open_regular_for_reading(const char* name);

// Who may read a new file: the usual (0666 less the umask, or the mode of
// the file it replaces), or its owner only (0600 at most), for a file that
// holds a password.
enum class Access { usual, owner_only };

// Creates a new, empty file in the folder of `target` under a name nobody
// can have chosen beforehand ("<folder>/.<name>.<random>.tmp"), open for
// writing. The file is created exclusively and never through a link: a name
// that is taken, by a planted link too, is passed over for another one.
// Returns the descriptor and sets `created` to the name, or -1 (errno set).
// The name is noted as unfinished (see remove_unfinished) until
// finished_with() is called for it.
int create_beside(const std::string& target, Access access, std::string& created);

// Creates `path` as an empty file that only its owner may read and write,
// unless something of that name (a link too) is there already; never
// through a link. Returns 0, or the errno of the failure (EEXIST when the
// name was taken).
int create_owner_only(const std::string& path);

// The file made by create_beside() has been renamed into place or removed.
void finished_with(const std::string& created);

// Removes every file made by create_beside() and not yet finished with: for
// a program that a signal ends in the middle of a save, so that it leaves no
// temporary file behind. Async-signal-safe.
void remove_unfinished();

// Writes what the file holds through to the disk (so that a power loss
// leaves the old file or the new one whole): false when that failed.
bool sync_to_disk(int fd);

// Has the system put the folder's entries (a rename into it) on the disk;
// "" is the current folder. Failures are not reported: the rename is done.
void sync_folder(const std::string& folder);

// Why no file can be written into folder `dir`: "" when it can, else
// "folder missing", "not a folder" or "folder not writable".
std::string folder_problem(const std::string& dir);

// A short reason for the errno of a failed write ("disk full", ...).
std::string write_failure_reason(int error);

}  // namespace files
