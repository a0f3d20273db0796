/*
 * Keeps the dependent alert options consistent with the primary and secondary option alerts,
 * prints the addresses of page 1 and stores the inhibition codes. force_secondary_settings pushes
 * the values an option needs straight through the encoders, while the setters for the dependent
 * options first read the stored alert option and refuse a value that conflicts with it. The two
 * sides mirror each other, so a rule changed in one calls for a look at the other.
 */
#include "forms/interlocks.h"

#include <cstdio>

#include "forms/fields_common.h"
#include "forms/fields_family.h"
#include "image/addresses.h"
#include "image/family.h"
#include "image/inhibit_codes.h"
#include "image/options.h"
#include "image/pager_image.h"
#include "platform/console.h"
#include "tui/error_msg.h"
#include "tui/system_settings.h"

namespace {

constexpr int error_inhibit_code = 12;
constexpr int error_interlocked = 15;

// Decoded option values.
constexpr int auto_reset_on = 1;
constexpr int auto_reset_time_8s = 1;
constexpr int display_call = 2;
constexpr int prompt_time_off = 1;
constexpr int memm_on = 1;
constexpr int memm_off = 2;

int refuse(int current) {
    error_msg(error_interlocked);
    return current;
}

// The prompt alert time, 1 (off) .. 4 (4 minutes), through the family's encoder.
int store_prompt_time(int value) { return memalt(value - 1 + this_family().encoder_base.prompt_time); }

// The encoder decides whether the number is acceptable; a negative result is reported and still
// handed back, so the caller can tell that the store failed.
int store_code(const CodeText& text, int (*encoder)(int)) {
    const int rc = encoder(code_value(text.data()));
    if (rc < 0) error_msg(error_inhibit_code);
    return rc;
}

}  // namespace

void print_ids(int bkgnd, int frgnd, int x, int y, std::uint32_t id) {
    con::textbackground(bkgnd);
    con::textcolor(frgnd);
    con::gotoxy(x, y);
    con::cputs(address_text(id).c_str());
}

std::string address_text(std::uint32_t id) {
    if (id >= no_address) return "-------";
    char text[16];
    std::snprintf(text, sizeof text, "%7.7lu", static_cast<unsigned long>(id));
    return text;
}

void update_ids(LabelTable toggle_ary) {
    const std::uint32_t ids[6] = {radrs1(), radrs2(), radrs3(), radrs4(), radrs5(), radrs6()};
    const int xs[6] = {14, 57, 22, 22, 22, 22};
    const int ys[6] = {2, 2, 4, 6, 8, 10};
    for (int i = 0; i < 6; ++i) print_ids(colors[form_bg], colors[form_fg], xs[i], ys[i], ids[i]);

    // Only addresses 3 to 6 have a subaddress, hence the rows ys[2] to ys[5]. Subtracting the
    // family's base and adding 1 gives the decoded value: a code equal to the base becomes 1.
    const int subs[4] = {rma3(), rma4(), rma5(), rma6()};
    use_form_colours();
    for (int i = 0; i < 4; ++i)
        show_label(48, ys[i + 2], toggle_ary, subs[i] - this_family().subaddress_base + 1);
}

// Calls the encoders and not the set_ functions, which would judge each value against the option
// still stored. An i outside the family's range changes nothing and still returns 1.
int force_secondary_settings(int i) {
    const forms_family& fam = forms_family_data;
    if (i < 1 || i > fam.secondary_last) return 1;
    switch (i) {
    case 1:
    case 3:
    case 5:
        memm(memm_off);
        store_prompt_time(prompt_time_off);
        return 1;
    case 2:
    case 4:
        arm(auto_reset_on);
        memm(memm_on);
        store_prompt_time(prompt_time_off);
        return 1;
    case 6:
        arm(fam.secondary6_auto_reset);
        memm(memm_on);
        store_prompt_time(prompt_time_off);
        return 1;
    case 7:
        arm(auto_reset_on);
        memm(memm_on);
        artim(auto_reset_time_8s);
        dspm(display_call);
        // Option 7 is the one case that reports a failed prompt time store, as -1.
        return store_prompt_time(prompt_time_off) < 0 ? -1 : 1;
    case 8:
        arm(auto_reset_on);
        memm(memm_on);
        dspm(display_call);
        break;
    default:  // the prompt options 9 and above
        arm(auto_reset_on);
        memm(memm_on);
        break;
    }
    // A prompt option needs a prompt time: 4 minutes unless one is set.
    if (rmemalt() == prompt_time_off) store_prompt_time(4);
    return 1;
}

int set_arn(int i) {
    const int p = forms_family_data.read_primary();
    if ((p == 2 || p == 4) && i != auto_reset_on) return refuse(p);
    return arn(i);
}

int set_arm(int i) {
    const int s = forms_family_data.read_secondary();
    if ((s == 2 || s == 4 || s >= 6) && i != auto_reset_on) return refuse(s);
    return arm(i);
}

// Here i is in the family's own encoding, where off equals the base. With base 0, secondary 3
// refuses i = 1 and returns 3, while secondary 9 refuses i = 0 and returns 9.
int set_memalt(int i) {
    const int s = forms_family_data.read_secondary();
    const int off = this_family().encoder_base.prompt_time;
    if ((s >= 1 && s <= 7 && i > off) || (s >= 8 && i == off)) return refuse(s);
    return memalt(i);
}

int set_dspm(int i) {
    const int s = forms_family_data.read_secondary();
    if ((s == 7 || s == 8) && i != display_call) return refuse(s);
    return dspm(i);
}

int set_soh() { return store_code(soh_code, soh); }
int set_hed() { return store_code(hed_code, hed); }
int set_inh() { return store_code(inh_code, inh); }
int set_can() { return store_code(can_code, can); }
int set_stx() { return store_code(stx_code, stx); }
