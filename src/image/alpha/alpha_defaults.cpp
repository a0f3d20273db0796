#include "image/alpha/alpha_options.h"
#include "image/default_steps.h"
#include "image/defaults.h"
#include "image/options.h"

// The order matters where options share bits: the primary option alert
// clears the escalation step stored before it. Area, memalt and nordn count
// from 0.
void load_default_options() {
    load_default_resets();
    set_baud_bit_from_model();
    alertf(4);
    alertm(1);
    lvalertf(1);
    lvalertm(1);
    area(0);
    load_default_switches();
    memalt(0);
    erralt(1);
    load_default_maildrop();
    nordn(1);
    arm(1);
    memm(1);
    nordm(6);
    lvadn(1);
    lvadm(1);
    load_default_datatypes();
    printout(1);
    rcvinh(2);
    unuend(1);
    language(1);
    load_default_message_options();
}
