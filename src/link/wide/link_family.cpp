#include "link/link_family.h"

const LinkFamily& link_family() {
    static const LinkFamily wide{
        .keeps_model_byte = true,
        .pause_before_echo = false,
        .wrong_model_result = link_not_acknowledged,
        .extra_pauses = false,
        .system_entry52 = 198,
        .message_end_wait_ms = 0,
    };
    return wide;
}
