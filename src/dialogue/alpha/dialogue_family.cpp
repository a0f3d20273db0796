/*
 * Supplies the batch's confirmation question from one static, read-only object.
 */
#include "dialogue/dialogue_family.h"

const DialogueFamily& dialogue_family() {
    static const DialogueFamily alpha{
        .confirm_text = "Everything Correct? : ",
    };
    return alpha;
}
