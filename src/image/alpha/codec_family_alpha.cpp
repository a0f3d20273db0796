#include "image/codec_family.h"

const CodecFamily codec_family = {
    .subaddress_base = 1,
    // Urgent call paging is 0, 1, 0 and only that.
    .maildrop_codes = {0b001, 0b101, 0b000, 0b010},
    .maildrop_indices = {3, 1, 4, -1, -1, 2, -1, -1},
    .code_cleared_first = true,
};
