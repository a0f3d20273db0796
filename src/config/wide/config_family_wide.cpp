// wideedit's configuration files.
#include "config/config_file.h"
#include "image/family.h"
#include "image/options.h"
#include "image/wide/wide_options.h"

namespace {

std::array<ConfigOption, config_option_count> wide_options() {
    // A base of 0 gives a store offset of 1, so the file's 1 reaches the encoder as 0; a base of 1
    // leaves the value alone. Options given no base count from 1. The secondary alert is spelled
    // out because one_digit fixes the width at 1.
    const EncoderBases& base = this_family().encoder_base;
    return make_config_options({
        .escalation = one_digit(resc, esc, base.escalation),
        .alert_frequency = one_digit(raltfad, altfad),
        .alert_mode = one_digit(raltm, altm),
        .low_frequency = one_digit(rlvafad, lvafad),
        .low_mode = one_digit(rlvam, lvam),
        .range_indicator = one_digit(rarea, area, base.range_indicator),
        .prompt_time = one_digit(rmemalt, memalt, base.prompt_time),
        .secondary_alert = {rndevm, ndevm, 2, 0},
        .primary_alert = one_digit(rndevn, ndevn, base.primary_alert),
        .low_secondary = one_digit(rldevm, ldevm),
        .low_primary = one_digit(rldevn, ldevn),
        .printout = one_digit(rprout, prout),
        .language = one_digit(rlang, lang),
    });
}

}  // namespace

// Built on first use, so that it is ready whenever it is first asked for.
const ConfigFamily& config_family() {
    static const std::array<ConfigOption, config_option_count> options = wide_options();
    // Holds only a view of the array above, so that array must be built first and, being static
    // too, outlives each use.
    static const ConfigFamily family{options};
    return family;
}
