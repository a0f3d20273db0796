#include "link/entry.h"

#include "image/family.h"
#include "image/model.h"
#include "image/pager_image.h"
#include "link/link_family.h"
#include "link/serial_line.h"
#include "platform/keyboard.h"

namespace {

constexpr long entry_pause = 20000;

int reported_model_byte = 0;

}  // namespace

LinkResult entry() {
    trace_note("entry");
    reported_model_byte = 0;
    // STX until the pager answers; a waiting key (Esc in the dialogue) ends
    // the attempt and stays unread for the caller.
    for (;;) {
        if (kbd::kbhit()) return link_not_acknowledged;
        discard_stale_input();
        auxout(STX);
        if (auxin() == ACK) break;
    }
    pause_counts(entry_pause);
    auxout('A');
    const int m = auxin();
    reported_model_byte = m;
    const LinkFamily& family = link_family();
    if (!is_family_model_byte(m)) return family.wrong_model_result;
    // Only a model byte of this family is kept, so a bad reply cannot leave
    // the alert encoders on an unknown family.
    if (family.keeps_model_byte) pajid = m;
    if (family.pause_before_echo) pause_counts(entry_pause);
    auxout(m);
    switch (auxin()) {
    case ACK: return link_passed;
    case REPLY_J: return link_locked;
    case REPLY_K: return link_wrong_pager;
    default: return link_read_write_error;
    }
}

int entry_model_byte() { return reported_model_byte; }

LinkResult tpasst() {
    if (link_family().extra_pauses) pause_counts(entry_pause);
    auxout(STX);
    trace_hide_next_sent(4);
    for (const std::uint8_t b : tlp1) auxout(b);
    auxout(ETX);
    return link_passed;
}
