// Settings of the process that a program holding secrets makes first.
#pragma once

namespace process {

// No core file is ever written (the core size limit is 0 and the process is
// not dumpable), so a crash cannot leave a password on the disk; and a write
// that the system refuses because of a file-size limit fails as a write
// (EFBIG) instead of killing the program (SIGXFSZ is ignored).
void keep_secrets_and_writes_safe();

// Undoes the above for a program that replaces this one (an overlay), so it
// starts as this one was started.
void restore_for_next_program();

}  // namespace process
