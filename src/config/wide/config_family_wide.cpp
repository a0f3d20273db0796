// wideedit's configuration files and defaults menu.
#include "config/config_file.h"
#include "image/options.h"
#include "image/wide/wide_options.h"

namespace {

ConfigOption one(int (*read)(), int (*store)(int)) { return {read, store, 1, 0}; }

std::array<ConfigOption, config_option_count> wide_options() {
    return make_config_options({
        .escalation = one(resc, esc),
        .alert_frequency = one(raltfad, altfad),
        .alert_mode = one(raltm, altm),
        .low_frequency = one(rlvafad, lvafad),
        .low_mode = one(rlvam, lvam),
        .range_indicator = one(rarea, area),
        .prompt_time = one(rmemalt, memalt),
        .secondary_alert = {rndevm, ndevm, 2, 0},
        .primary_alert = one(rndevn, ndevn),
        .low_secondary = one(rldevm, ldevm),
        .low_primary = one(rldevn, ldevn),
        .printout = one(rprout, prout),
        .language = one(rlang, lang),
    });
}

constexpr DefaultsModel wide_models[] = {
    {97, "Vantoria 512  Baud KM9-51P"},
    {100, "Vantoria 1200 Baud KM9-51R"},
    {103, "Vantoria 2400 Baud KM9-51T"},
};

ConfigFamily make_wide_family(std::span<const ConfigOption> options) {
    return {
        .default_name = "convx.cfw",
        .extension = ".cfw",
        .subaddress_offset = 0,
        .options = options,
        .defaults_models = wide_models,
        .unknown_model_error = true,
    };
}

}  // namespace

// Built on first use, so that it is ready whenever it is first asked for.
const ConfigFamily& config_family() {
    static const std::array<ConfigOption, config_option_count> options = wide_options();
    static const ConfigFamily family = make_wide_family(options);
    return family;
}
