// The pager entry handshake and the password frame.
#pragma once

// STX until the pager answers ACK, "A", the model byte echoed, the verdict.
// 1 ready, 2 locked (the pager waits for its password), -3 verdict "K",
// -2 verdict "I" or any other byte; -1 for a model byte of the other family
// (wideedit; alphaedit answers -2). While a key is waiting, entry() stops
// repeating STX and returns -1 without reading the key.
int entry();

// Sends STX, the four bytes of tlp1 as they are, ETX. The caller receives
// the reply byte.
int tpasst();
