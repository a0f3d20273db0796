// The wide-area family's side of the field editors.
#include "forms/fields.h"
#include "forms/fields_family.h"
#include "forms/interlocks.h"
#include "image/options.h"
#include "image/wide/wide_options.h"

// The shared alert page reaches this family's options through these pointers, so the read and
// store entries of an option must stay paired. Primary and secondary have no store entry:
// set_nordn and set_nordm store them, since they change other options too.
const forms_family forms_family_data = {
    .read_primary = rndevn,
    .read_secondary = rndevm,
    .secondary_last = 13,
    .secondary6_auto_reset = 2,
    .secondary_reset_label = " SECONDARY (",
    .secondary_reset_label2 = "             AUTO RESET:",
    .message_display_label2 = "MESSAGE DISPLAY:",
    .read_alert_freq = raltfad,
    .store_alert_freq = altfad,
    .read_alert_mode = raltm,
    .store_alert_mode = altm,
    .read_low_freq = rlvafad,
    .store_low_freq = lvafad,
    .read_low_mode = rlvam,
    .store_low_mode = lvam,
};

int fields04(int* rdwrt, LabelTable primary_t, LabelTable secondary_t, LabelTable onoff_t,
             LabelTable escstep_t, LabelTable calltime_t, LabelTable arsttime_t, LabelTable msgdsp_t) {
    // Seven arguments of one type go in by position, so a swapped pair would still compile and
    // show wrong labels.
    return edit_alert_page(rdwrt,
                           {primary_t, secondary_t, onoff_t, escstep_t, calltime_t, arsttime_t, msgdsp_t});
}

int page04_fields(int* rdwrt) {
    return fields04(rdwrt, primary, secondary_labels(), onoff, escstep, calltime, arsttime, msgdsp);
}
