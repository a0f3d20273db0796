#include "dialogue/dialogue_family.h"

const DialogueFamily& dialogue_family() {
    static const DialogueFamily wide{
        .confirm_text = "Everything Correct? :",
    };
    return wide;
}
