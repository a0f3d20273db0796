// Files in the current directory, and new files written beside the one they
// replace.
#pragma once

#include <cstddef>
#include <string>

namespace files {

// True when a file or directory of that name exists (a directory search).
bool name_exists(const char* name);

// The most the programs read of a file of each kind: a larger file is not
// read at all, so that a runaway or hostile file cannot fill the memory.
inline constexpr std::size_t text_file_cap = 64 * 1024;  // configurations, settings, scripts, state
inline constexpr std::size_t password_file_cap = 64;     // a password and its line end
// For a database, which its library reads in pages as it needs them.
inline constexpr std::size_t no_cap = static_cast<std::size_t>(-1);

// Opens an existing regular file of at most `cap` bytes for reading: the
// descriptor, or -1 (errno set; EINVAL for anything else: a directory, a
// FIFO, a device, also through a link; EFBIG for a larger file). Never
// blocks, as a FIFO without a writer would.
int open_regular_for_reading(const char* name, std::size_t cap);

// Reads the whole of a regular file of at most `cap` bytes (as
// open_regular_for_reading): 0, or the errno of why it was not read.
int read_regular_file(const std::string& name, std::size_t cap, std::string& text);

// A short reason for the errno of a failed read of a file capped at `cap`
// ("not a regular file", "larger than 64 KiB", the system's words).
std::string read_failure_reason(int error, std::size_t cap);

// Where a file saved under `name` goes: the name itself, or the regular file
// a symbolic link of that name leads to when the link and that file are the
// user's own (or the system's). Anything else is refused, since someone else
// could have planted it: `refusal` then says why in words and `path` is
// empty.
struct SaveTarget {
    std::string path;
    std::string refusal;
};
SaveTarget save_target(const std::string& name);

// Opens `name` for writing from its start as a file of the user's alone
// (mode 0600 at most): a new file, or an existing regular file of the user's
// own, emptied. Never through a symbolic link, never a FIFO, a device or
// another user's file. The descriptor, or -1 with `refusal` in words.
int open_own_file_for_writing(const char* name, std::string& refusal);

// Who may read a new file: the usual (0666 less the umask, or the mode of
// the file it replaces), or its owner only (0600 at most), for a file that
// holds a password; or a program anyone may run (0755 less the umask, a
// replaced one too, so that a renewed script can always be run).
enum class Access { usual, owner_only, program };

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

// Replaces the file `name` (see save_target) with `text` atomically: a new
// file beside it, put on the disk, renamed into place. "" when done, else
// why not in words; the old file is then as it was.
std::string replace_with_text(const std::string& name, const std::string& text, Access access);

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
