// What the link's protocol does differently for each pager family: plain
// data, one definition per family (wide/link_family.cpp,
// alpha/link_family.cpp). The model bytes a pager of the family reports are
// in the family's model table (image/family.h).
#pragma once

#include "link/link_result.h"

struct LinkFamily {
    bool keeps_model_byte;          // the model byte goes to pajid
    bool pause_before_echo;         // 20,000 counts before echoing the model byte
    LinkResult wrong_model_result;  // entry() result for a model byte of another family
    bool extra_pauses;              // 20,000 counts before passwords and after some ACKs
    int system_entry52;             // the write constant of rom entry 52
    unsigned message_end_wait_ms;   // wait after the end record of the message memory
};

const LinkFamily& link_family();
