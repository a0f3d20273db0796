// The version the five programs name in --version: the project's version
// the build was made from. The editors' built-in version text of the site
// settings (tui/system_settings.h) is the same number, padded.
#pragma once

#include <string>

std::string program_version();

// What --version prints: "<program> <version>", then the copyright and the
// licence, one line each, as GNU programs give them.
std::string version_text(const std::string& program, const std::string& version);
