#include "tui/system_settings.h"

#include <cstring>

#ifndef PAGER_SUPERVISOR_PASSWORD
#error "PAGER_SUPERVISOR_PASSWORD (the build setting) is not defined"
#endif

std::int16_t colors[color_count] = {};
char version[6] = {};
char superpsw[11] = {};

// A text of more than ten characters does not compile, as the terminator needs the last place.
const char default_superpsw[11] = PAGER_SUPERVISOR_PASSWORD;

void load_default_settings() {
    std::memcpy(colors, default_colors, sizeof colors);
    std::memcpy(version, default_version, sizeof version);
    std::memcpy(superpsw, default_superpsw, sizeof superpsw);
}
