#include "workflow/dialogue_family.h"

const DialogueFamily& dialogue_family() {
    static const DialogueFamily alpha{
        .confirm_text = "Everything Correct? : ",
        .zero_whole_password = true,
    };
    return alpha;
}
