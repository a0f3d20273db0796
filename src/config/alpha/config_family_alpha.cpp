// alphaedit's configuration files and defaults menu. Some of its encoders
// count from 0 where the file (like the decoders) counts from 1, and its
// subaddresses are counted from 1 in the file.
#include "config/config_file.h"
#include "image/alpha/alpha_options.h"
#include "image/options.h"

namespace {

ConfigOption one(int (*read)(), int (*store)(int)) { return {read, store, 1, 0}; }
ConfigOption from_zero(int (*read)(), int (*store)(int)) { return {read, store, 1, 1}; }

std::array<ConfigOption, config_option_count> alpha_options() {
    return make_config_options({
        .escalation = from_zero(resc, esc),
        .alert_frequency = one(ralertf, alertf),
        .alert_mode = one(ralertm, alertm),
        .low_frequency = one(rlvalertf, lvalertf),
        .low_mode = one(rlvalertm, lvalertm),
        .range_indicator = from_zero(rarea, area),
        .prompt_time = from_zero(rmemalt, memalt),
        .secondary_alert = {rnordm, nordm, 2, 0},
        .primary_alert = from_zero(rnordn, nordn),
        .low_secondary = one(rlvadm, lvadm),
        .low_primary = one(rlvadn, lvadn),
        .printout = one(rprintout, printout),
        .language = one(rlanguage, language),
    });
}

constexpr DefaultsModel alpha_models[] = {
    {98, "Tirovan 512  Baud KM9-50P"},
    {101, "Tirovan 1200 Baud KM9-50R"},
    {104, "Tirovan 2400 Baud KM9-50T"},
};

ConfigFamily make_alpha_family(std::span<const ConfigOption> options) {
    return {
        .default_name = "convx.cf8",
        .extension = ".cf8",
        .subaddress_offset = 1,
        .options = options,
        .defaults_models = alpha_models,
        .unknown_model_error = false,
    };
}

}  // namespace

// Built on first use, so that it is ready whenever it is first asked for.
const ConfigFamily& config_family() {
    static const std::array<ConfigOption, config_option_count> options = alpha_options();
    static const ConfigFamily family = make_alpha_family(options);
    return family;
}
