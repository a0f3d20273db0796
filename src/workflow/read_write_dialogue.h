// The read and write dialogue: the progress window, the port check, reading
// one pager into the image, and programming one pager from it.
#pragma once

#include "workflow/batch_programming.h"

// rdwrt 0 reads the pager in the cradle into the image, 1 programs a batch of
// pagers from the image. A result above 0 means success for the edit session:
// -1 port not ready; read: -1/-2/-3 from the entry handshake, -4 wrong current
// password, else the result of rd_from_pager; write: the key that dismissed
// the notice before the pager is contacted, or 0 when no pager of the batch
// took every programming step (so the edits still count as unsaved).
int pager_rdwrt(int rdwrt);

// Reads the system data and the message memory. 1 when every record was read,
// else the first negative result of the read protocol.
int rd_from_pager();

// Programs one pager, step by step, with "Passed"/"FAILED" per step. 1 when
// every step passed, else the negative result of the first failing step.
int wrt_to_pager();

// Asks for the current pager password, sends it and returns the pager's reply
// byte (ACK, 6, means accepted).
int get_paswrd();

// Shows the error box for a negative link result and returns rc:
// -1 connection error (7), -2 read/write error (8), -3 wrong or locked pager
// (9), -4 invalid password (10); any other value shows nothing.
int prnt_wrt_errcode(int rc);

// The pager's weekday code (0 = Monday .. 6 = Sunday) for a calendar weekday
// (0 = Sunday .. 6 = Saturday); -1 outside 0..6.
int pager_weekday(int calendar_weekday);
