#include "image/default_steps.h"
#include "image/defaults.h"
#include "image/options.h"
#include "image/wide/wide_options.h"

// The order matters where options share bits: the primary option alert
// clears the escalation step stored before it.
void load_default_options() {
    crp(2);
    set_baud_bit_from_model();
    load_default_resets();
    altfad(3);
    altm(1);
    lvafad(1);
    lvam(1);
    area(2);
    load_default_switches();
    memalt(1);
    erralt(1);
    load_default_maildrop();
    ndevn(1);
    ndevm(6);
    ldevn(1);
    ldevm(1);
    load_default_datatypes();
    prout(1);
    rcvinh(2);
    unuend(1);
    lang(1);
    load_default_message_options();
}
