// pagersim's command line: the options, their checks and the usage text.
#pragma once

#include <string>

#include "pager_engine.h"

namespace sim {

struct Options {
    Family family = Family::wide;
    int model = -1;  // the family's first model byte when not given
    std::string link, state = "pagersim-state.json", seed, password;
    bool fresh = false, batch = false, verified_batch = false, line_speed = false, quiet = false,
         version = false, help = false, has_password = false;
    int mask = 0;
    long drop_after = -1;
    Faults faults;
};

struct ParsedOptions {
    Options options;
    std::string error;  // "unknown option --x", "bad or missing value for --model"; empty when sound
    std::string usage;
};

// `link_mask` is the build's record mask, the default of --link-mask.
ParsedOptions parse_options(int argc, const char* const* argv, int link_mask);

}  // namespace sim
