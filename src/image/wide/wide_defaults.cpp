#include "image/defaults.h"

#include "image/default_steps.h"
#include "image/model.h"
#include "image/options.h"
#include "image/wide/wide_options.h"

#include <initializer_list>

namespace {

// The order matters where options share bits: the primary option alert
// clears the escalation step stored before it.
void load_default_options()
{
    crp(2);
    if (pauid == 97 || pauid == 100) brrc(1);
    if (pauid == 103) brrc(2);
    arm(1);
    arn(1);
    artim(1);
    memm(1);
    memn(1);
    esc(2);
    altfad(3);
    altm(1);
    lvafad(1);
    lvam(1);
    area(2);
    dspart(1);
    rpih(1);
    rpchk(1);
    dspm(1);
    clkdsp(1);
    autdel(1);
    tomem(1);
    memalt(1);
    erralt(1);
    for (auto store : {inmod1a, inmod1b, inmod1c, inmod1d, inmod2a, inmod2b, inmod2c, inmod2d,
                       inmod3, inmod4, inmod5, inmod6})
        store(3);
    msgnop(1);
    msgnoi(2);
    ndevn(1);
    ndevm(6);
    ldevn(1);
    ldevm(1);
    for (auto store : {rxdt1a, rxdt1b, rxdt1c, rxdt1d, rxdt2a, rxdt2b, rxdt2c, rxdt2d, rxdt3,
                       rxdt4, rxdt5, rxdt6})
        store(1);
    prout(1);
    rcvinh(2);
    unuend(1);
    lang(1);
    length(4);
    fwrd(1);
    wrdcnv(1);
    pwron(1);
}

}  // namespace

int factory_defaults()
{
    load_default_texts();
    load_default_addresses();
    load_default_options();
    load_default_codes();
    return 1;
}
