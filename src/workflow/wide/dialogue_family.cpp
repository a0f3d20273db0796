/*
 * Supplies the wide family's dialogue settings as one shared constant object.
 */
#include "workflow/dialogue_family.h"

const DialogueFamily& dialogue_family() {
    static const DialogueFamily wide{
        .confirm_text = "Everything Correct? :",
        .zero_whole_password = false,
    };
    return wide;
}
