/*
 * Hands every caller the same constant StepsFamily, with whole-password zeroing switched off.
 */
#include "workflow/steps_family.h"

const StepsFamily& steps_family() {
    static const StepsFamily wide{
        .zero_whole_password = false,
    };
    return wide;
}
