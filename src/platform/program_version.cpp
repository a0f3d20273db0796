/*
 * Builds the version texts from the PAGER_VERSION macro, which the build has to define as a
 * string; without that definition the #error below stops the compilation.
 */
#include "platform/program_version.h"

#ifndef PAGER_VERSION
#error "PAGER_VERSION (the project's version) is not defined"
#endif

std::string program_version() { return PAGER_VERSION; }

std::string version_text(const std::string& program, const std::string& version) {
    return program + " " + version +
           "\nCopyright (C) 2027 The pagercode developers\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
