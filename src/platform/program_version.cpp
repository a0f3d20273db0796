#include "platform/program_version.h"

#ifndef PAGER_VERSION
#error "PAGER_VERSION (the project's version) is not defined"
#endif

std::string program_version() { return PAGER_VERSION; }
