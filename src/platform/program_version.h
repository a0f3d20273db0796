// The version the five programs name in --version: the project's version
// the build was made from. The editors' built-in version text of the site
// settings (tui/system_settings.h) is the same number, padded.
#pragma once

#include <string>

std::string program_version();
