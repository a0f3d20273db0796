#include "link/link_family.h"

const LinkFamily& link_family() {
    static const LinkFamily alpha{
        .keeps_model_byte = false,
        .pause_before_echo = true,
        .wrong_model_result = link_read_write_error,
        .extra_pauses = true,
        .system_entry52 = 0,
        .message_end_wait_ms = 1000,
    };
    return alpha;
}
