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

// A server location is one libpq's own parser reads (a postgresql:// URI or
// its key=value form); a file location is a path. Text that looks like
// either of libpq's forms but does not parse is neither: it is refused,
// never created as a file.
enum class LocationKind { file, server, malformed };

// The kind of `location`; for a malformed one `why` gets libpq's reason,
// with no piece of the location in it (it may hold a password).
LocationKind location_kind(const std::string& location, std::string* why = nullptr);

// True when `location` names a database server rather than a file.
bool is_server_location(const std::string& location);

// Opens the register at `location` with the backend it names; throws
// RegisterError (a malformed location too).
std::unique_ptr<PagerRegister> open_register(const std::string& location, int busy_ms = default_busy_ms);

}  // namespace reg
