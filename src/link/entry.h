// The pager entry handshake and the password frame.
#pragma once

#include "link/link_result.h"

// STX until the pager answers ACK, "A", the model byte echoed, the verdict.
// link_passed (1) ready, link_locked (2: the pager waits for its password),
// link_wrong_pager (-3) verdict "K", link_read_write_error (-2) verdict "I" or
// any other byte; the family's wrong_model_result for a model byte of the
// other family. While a key is waiting, entry() stops repeating STX and
// returns link_not_acknowledged (-1) without reading the key.
LinkResult entry();

// The model byte the pager answered in the last entry handshake (0 before
// any, or when it answered none).
int entry_model_byte();

// Sends STX, the four bytes of tlp1 as they are, ETX. The caller receives
// the reply byte.
LinkResult tpasst();
