// alphaedit's configuration files. Some of its encoders count from 0 where
// the file (like the decoders) counts from 1.
#include "config/config_file.h"
#include "image/alpha/alpha_options.h"
#include "image/family.h"
#include "image/options.h"

namespace {

std::array<ConfigOption, config_option_count> alpha_options() {
    const EncoderBases& base = this_family().encoder_base;
    return make_config_options({
        .escalation = one_digit(resc, esc, base.escalation),
        .alert_frequency = one_digit(ralertf, alertf),
        .alert_mode = one_digit(ralertm, alertm),
        .low_frequency = one_digit(rlvalertf, lvalertf),
        .low_mode = one_digit(rlvalertm, lvalertm),
        .range_indicator = one_digit(rarea, area, base.range_indicator),
        .prompt_time = one_digit(rmemalt, memalt, base.prompt_time),
        .secondary_alert = {rnordm, nordm, 2, 0},
        .primary_alert = one_digit(rnordn, nordn, base.primary_alert),
        .low_secondary = one_digit(rlvadm, lvadm),
        .low_primary = one_digit(rlvadn, lvadn),
        .printout = one_digit(rprintout, printout),
        .language = one_digit(rlanguage, language),
    });
}

}  // namespace

// Built on first use, so that it is ready whenever it is first asked for.
const ConfigFamily& config_family() {
    static const std::array<ConfigOption, config_option_count> options = alpha_options();
    static const ConfigFamily family{options};
    return family;
}
