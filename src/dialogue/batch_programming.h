// Batch programming: the setup questions of a write, the loop over the pagers
// of a batch, and the address advance from one pager to the next.
#pragma once

#include "workflow/batch_image.h"

// The setup questions, in the progress window of the write dialogue. Returns
// 1 when the user confirmed the batch, 27 when the user pressed Esc.
// group_psw receives the group password (4 characters padded with blanks, or
// empty) and must hold 5 bytes.
int ask_batch_setup(pgm_info* pinfo, char* group_psw);

// How a batch ended.
struct BatchOutcome {
    int last_key = 0;       // 27 when the user ended it with Esc
    int pagers_passed = 0;  // pagers on which every programming step passed
    int pagers_failed = 0;  // pagers tried that failed a step, a backup or their verification
    bool stopped = false;   // stopped before a pager whose address was unusable
};

// Programs up to num_pgrs pagers one after the other; returns 1. When the
// advance drives an address out of 8..2097151 or onto a reserved test code,
// the batch says which address and which pager, stops before that pager, and
// leaves the addresses of the last programmed pager in the image.
int go_do_programming(pgm_info* pinfo, const char* group_psw, BatchOutcome* outcome = nullptr);
