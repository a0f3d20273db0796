// The alpha family's side of the field editors.
#include "forms/fields.h"
#include "forms/fields_family.h"
#include "forms/interlocks.h"
#include "image/alpha/alpha_options.h"
#include "image/options.h"

// Supplies the table of option readers, stores and label texts that tailors the shared form code
// to this family, and fits page 4's label tables to the shared editor. page04_fields passes them
// in fields04's parameter order, and fields04 regroups them for edit_alert_page.
const forms_family forms_family_data = {
    .read_primary = rnordn,
    .read_secondary = rnordm,
    .secondary_last = 11,
    .secondary6_auto_reset = 1,
    .secondary_reset_label = "SECONDARY (",
    .secondary_reset_label2 = "            AUTO RESET:",
    .message_display_label2 = "    MESSAGE DISPLAY:",
    .read_alert_freq = ralertf,
    .store_alert_freq = alertf,
    .read_alert_mode = ralertm,
    .store_alert_mode = alertm,
    .read_low_freq = rlvalertf,
    .store_low_freq = lvalertf,
    .read_low_mode = rlvalertm,
    .store_low_mode = lvalertm,
};

int fields04(int* rdwrt, LabelTable arsttime_t, LabelTable calltime_t, LabelTable primary_t,
             LabelTable secondary_t, LabelTable onoff_t, LabelTable escstep_t, LabelTable msgdsp_t) {
    // The braces fill alert_page_tables by position, and all seven arguments share one type, so a
    // swapped pair would compile and show wrong labels.
    return edit_alert_page(rdwrt,
                           {primary_t, secondary_t, onoff_t, escstep_t, calltime_t, arsttime_t, msgdsp_t});
}

int page04_fields(int* rdwrt) {
    return fields04(rdwrt, arsttime, calltime, primary, secondary_labels(), onoff, escstep, msgdsp);
}
