// Where the register is: `--register PATH` on the command line, else the
// environment variable PAGER_REGISTER, else pagers.db in the current folder;
// `--no-register` turns it off.
#pragma once

#include "register/register.h"
#include "register/register_schema.h"

#include <memory>
#include <optional>
#include <string>

namespace reg {

inline constexpr const char* default_location = "pagers.db";
inline constexpr const char* location_variable = "PAGER_REGISTER";

struct RegisterChoice {
    bool enabled = true;
    std::string location = default_location;
};

// `option` is the value of --register, empty when not given.
RegisterChoice choose_register(const std::string& option, bool no_register);

// True when `location` names a database server rather than a file.
bool is_server_location(const std::string& location);

// Opens the register at `location` with the backend it names; throws
// RegisterError.
std::unique_ptr<PagerRegister> open_register(const std::string& location, int busy_ms = default_busy_ms);

}  // namespace reg
