#include "workflow/dialogue_family.h"

const DialogueFamily& dialogue_family() {
    static const DialogueFamily wide{
        .baud_bit_set_models = {97, 100},
        .baud_bit_clear_model = 103,
        .subaddress_offset = 0,
        .confirm_text = "Everything Correct? :",
        .clear_password = nullptr,
        .zero_whole_password = false,
    };
    return wide;
}
