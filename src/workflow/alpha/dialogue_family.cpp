#include "workflow/dialogue_family.h"

#ifndef PAGER_CLEAR_PASSWORD
#error "PAGER_CLEAR_PASSWORD (four characters) comes from the build settings"
#endif

static_assert(sizeof(PAGER_CLEAR_PASSWORD) == 5, "the clear-password code has four characters");

const DialogueFamily& dialogue_family() {
    static const DialogueFamily alpha{
        .baud_bit_set_models = {98, 101},
        .baud_bit_clear_model = 104,
        .subaddress_offset = 1,  // the alpha decoders count subaddresses from 1
        .confirm_text = "Everything Correct? : ",
        .clear_password = PAGER_CLEAR_PASSWORD,
        .zero_whole_password = true,
    };
    return alpha;
}
