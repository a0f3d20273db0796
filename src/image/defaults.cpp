/*
 * Builds a complete factory configuration by calling the same encoders that store single settings,
 * so the pager image and the edit strings are filled together. factory_defaults runs texts,
 * addresses, options and codes in that order. The family's load_default_options calls the option
 * groups defined here between its own settings.
 */
#include "image/defaults.h"

#include "image/addresses.h"
#include "image/default_steps.h"
#include "image/family.h"
#include "image/inhibit_codes.h"
#include "image/model.h"
#include "image/options.h"
#include "image/pager_image.h"
#include "image/texts.h"

#include <cstring>
#include <initializer_list>

namespace {

// Needs a source of at least 16 characters; the terminator goes into element 16.
void set_text(EditText& t, const char* sixteen) {
    std::memcpy(t.data(), sixteen, 16);
    t[16] = '\0';
}

void set_code(CodeText& t, const char* three) {
    std::memcpy(t.data(), three, 3);
    t[3] = '\0';
}

}  // namespace

void load_default_texts() {
    constexpr const char* blanks = "                ";
    set_text(pwr01, "    Power On    ");
    for (int n = 1; n <= 10; ++n) set_text(preset_edit(n), blanks);
    set_text(tei021, blanks);
    std::memcpy(pas1.data(), "    ", 5);
    pagerpsw.fill('\0');
    set_code(soh_code, "1  ");
    set_code(hed_code, "104");
    set_code(inh_code, "104");
    set_code(can_code, "81 ");
    set_code(stx_code, "2  ");

    // Each call runs the copy routine of one message, so the edit strings must be set before this
    // loop.
    for (int n = 1; n <= 10; ++n) preset_copy(n)();
    paswrd();
    pwrwrd();
}

void load_default_addresses() {
    // 8 is the lowest cap code allowed, and its low three bits give frame 0.
    adrs1(8);
    adrs2(0);
    adrs3(0, 0);
    adrs4(0, 0);
    adrs5(0, 0);
    adrs6(0, 0);
}

void load_default_codes() {
    soh(code_value(soh_code.data()));
    hed(code_value(hed_code.data()));
    inh(code_value(inh_code.data()));
    can(code_value(can_code.data()));
    stx(code_value(stx_code.data()));
}

void load_default_resets() {
    arm(1);
    arn(1);
    artim(1);
    memm(1);
    memn(1);
    esc(2);  // a step; the primary option alert stored later clears it again
}

void set_baud_bit_from_model() {
    const FamilyModel* model = find_model(pauid);
    // An unknown id keeps the present baud bit instead of forcing a default.
    if (model == nullptr) return;
    brrc(model->baud == 2400 ? 2 : 1);
}

void load_default_switches() {
    dspart(1);
    rpih(1);
    rpchk(1);
    dspm(1);
    clkdsp(1);
    autdel(1);
    tomem(1);
}

void load_default_maildrop() {
    // The loop variable has one deduced type, so all twelve encoders must share a signature.
    for (auto store : {inmod1a, inmod1b, inmod1c, inmod1d, inmod2a, inmod2b, inmod2c, inmod2d, inmod3, inmod4,
                       inmod5, inmod6})
        store(3);
    msgnop(1);
    msgnoi(2);
}

void load_default_datatypes() {
    for (auto store :
         {rxdt1a, rxdt1b, rxdt1c, rxdt1d, rxdt2a, rxdt2b, rxdt2c, rxdt2d, rxdt3, rxdt4, rxdt5, rxdt6})
        store(1);
}

void load_default_message_options() {
    length(4);
    fwrd(1);
    wrdcnv(1);
    pwron(1);
}

// Codes must follow texts: hed, for instance, receives the 104 parsed from hed_code.
int factory_defaults() {
    load_default_texts();
    load_default_addresses();
    load_default_options();
    load_default_codes();
    return 1;
}
