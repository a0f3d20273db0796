#include "image/codec_family.h"

const CodecFamily codec_family = {
    .subaddress_base = 0,
    // Urgent call paging is 0, 1, 1; a pager's 0, 1, 0 also reads as urgent.
    .maildrop_codes = {0b001, 0b101, 0b000, 0b110},
    .maildrop_indices = {3, 1, 4, -1, -1, 2, 4, -1},
    .code_cleared_first = false,
};
