#include "workflow/steps_family.h"

const StepsFamily& steps_family() {
    static const StepsFamily alpha{
        .zero_whole_password = true,
    };
    return alpha;
}
