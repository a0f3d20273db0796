// Primary and secondary option alert of the wide-area family.
#include "forms/fields_family.h"
#include "forms/interlocks.h"
#include "image/options.h"
#include "image/wide/wide_options.h"

namespace {
constexpr int auto_reset_on = 1;
constexpr int auto_reset_off = 2;
constexpr int escalation_off = 1;
constexpr int escalation_4s = 2;
// Secondary 12 and 13 share the option code 12 and differ in the extension flag.
constexpr int shared_code = 12;
constexpr int flag_of_12 = 2;
constexpr int flag_of_13 = 1;
}  // namespace

int set_nordn(int i) {
    if (i == 2) arn(auto_reset_off);
    if (i == 3 || i == 4) {
        // An escalating alert needs an escalation step to read back as itself.
        if (resc() == escalation_off) esc(escalation_4s);
        arn(auto_reset_on);
    }
    return ndevn(i);
}

int set_nordm(int i) {
    if (force_secondary_settings(i) < 0) return -1;
    if (i == 12 || i == 13) {
        ndevm(shared_code);
        return crp(i == 12 ? flag_of_12 : flag_of_13);
    }
    return ndevm(i);
}

int rd_ndevm() {
    int v = rndevm();
    if (v >= shared_code) {
        const int flag = rcrp();
        if (flag == flag_of_12)
            v = 12;
        else if (flag == flag_of_13)
            v = 13;
    }
    return v;
}
