// The read and write dialogue of the editor: the progress window, the port
// check, reading one pager into the image with its progress lines, and the
// hand-over to the batch when writing.
#pragma once

// rdwrt 0 reads the pager in the cradle into the image, 1 programs a batch of
// pagers from the image. A result above 0 means success for the edit session:
// -1 port not ready; read: -1/-2/-3 from the entry handshake, -4 wrong current
// password, else the result of the read; write: the key that dismissed
// the notice before the pager is contacted, or 0 when no pager of the batch
// took every programming step (so the edits still count as unsaved).
int pager_rdwrt(int rdwrt);

// Shows the error box for a negative link result and returns rc:
// -1 connection error (7), -2 read/write error (8), -3 wrong or locked pager
// (9), -4 invalid password (10); any other value shows nothing.
int prnt_wrt_errcode(int rc);
