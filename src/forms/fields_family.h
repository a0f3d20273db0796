// What the field editors and interlocks of the two families do differently,
// as plain data. Each family library defines `forms_family_data` once
// (forms/wide/fields_wide.cpp, forms/alpha/fields_alpha.cpp); the common
// code reads it and never asks which family it runs for. The subaddress
// count and where encoders count from are in the family's descriptor
// (image/family.h).
#pragma once

#include "forms/field_engine.h"
#include "forms/fields.h"

struct forms_family {
    // Primary option alert (decoded 1..4) and the raw secondary option alert
    // (decoded 1..12) as the interlocks test them.
    toggle_read_fn read_primary;
    toggle_read_fn read_secondary;
    // Secondary option alerts the interlocks know (11 or 13), and the
    // secondary auto reset that Secondary 6 forces (1 on, 2 off).
    int secondary_last;
    int secondary6_auto_reset;

    // Page 4 labels that differ.
    const char* secondary_reset_label;   // at (40, 4), before the mark
    const char* secondary_reset_label2;  // at (40, 5)
    const char* message_display_label2;  // at (40, 11)

    // Page 9: the alert tone options.
    toggle_read_fn read_alert_freq;
    toggle_store_fn store_alert_freq;
    toggle_read_fn read_alert_mode;
    toggle_store_fn store_alert_mode;
    toggle_read_fn read_low_freq;
    toggle_store_fn store_low_freq;
    toggle_read_fn read_low_mode;
    toggle_store_fn store_low_mode;
};

extern const forms_family forms_family_data;

// Page 4 with its tables by role; each family's fields04 passes its
// arguments on in its own order.
struct alert_page_tables {
    LabelTable primary_t, secondary_t, onoff_t, escstep_t, calltime_t, arsttime_t, msgdsp_t;
};
int edit_alert_page(int* rdwrt, const alert_page_tables& tables);
// What page 4 shows with those tables (page_contents, fields.h).
page_contents shown_alert_page(const alert_page_tables& tables);

// Forces the settings that secondary option alert i implies (both
// families); -1 when the forced prompt alert time of Secondary 7 could not be
// stored, else 1.
int force_secondary_settings(int i);
