// Settings of the process that a program holding secrets makes first.
#pragma once

namespace process {

// No core file is ever written (the core size limit is 0 and the process is
// not dumpable), so a crash cannot leave a password on the disk; and a write
// that the system refuses because of a file-size limit fails as a write
// (EFBIG) instead of killing the program (SIGXFSZ is ignored), as does a
// write to a pipe whose reader has gone (EPIPE; SIGPIPE is ignored), so that
// output going away never stops a pager half-way.
void keep_secrets_and_writes_safe();

// Undoes the above for a program that replaces this one (an overlay), so it
// starts as this one was started.
void restore_for_next_program();

}  // namespace process
