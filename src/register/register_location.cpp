/*
 * Decides where the register is and opens it with the matching backend. choose_register settles
 * the location string, location_kind sorts it by its form, and open_register acts on that kind.
 * Only text that looks like a server location is passed to pg_location_readable; the rest is taken
 * as a file path.
 */
#include "register/register_location.h"

#include "register/pg_register.h"
#include "register/sqlite_register.h"

#include <cctype>
#include <cstdlib>

namespace reg {

// no_register wins over everything, then a non-empty option, then a non-empty environment
// variable; otherwise the location keeps the default of RegisterChoice.
RegisterChoice choose_register(const std::string& option, bool no_register) {
    RegisterChoice choice;
    if (no_register) {
        choice.enabled = false;
        return choice;
    }
    if (!option.empty()) {
        choice.location = option;
    } else if (const char* env = std::getenv(location_variable); env != nullptr && env[0] != '\0') {
        choice.location = env;
    }
    return choice;
}

namespace {

// libpq's key=value form starts with a word and an equals sign.
bool looks_like_key_value(const std::string& location) {
    // "host = db" passes, since spaces may surround the word; "./host=db" stops at the dot with an
    // empty word and so counts as a file path.
    std::size_t i = 0;
    while (i < location.size() && std::isspace(static_cast<unsigned char>(location[i]))) ++i;
    const std::size_t word = i;
    while (i < location.size() &&
           (std::isalnum(static_cast<unsigned char>(location[i])) || location[i] == '_'))
        ++i;
    if (i == word) return false;
    while (i < location.size() && std::isspace(static_cast<unsigned char>(location[i]))) ++i;
    return i < location.size() && location[i] == '=';
}

}  // namespace

LocationKind location_kind(const std::string& location, std::string* why) {
    const bool uri = location.starts_with("postgresql://") || location.starts_with("postgres://");
    if (!uri && !looks_like_key_value(location)) return LocationKind::file;
    return pg_location_readable(location, why) ? LocationKind::server : LocationKind::malformed;
}

// A malformed location gives false as well, so false does not mean a file.
bool is_server_location(const std::string& location) {
    return location_kind(location) == LocationKind::server;
}

std::unique_ptr<PagerRegister> open_register(const std::string& location, int busy_ms) {
    std::string why;
    // busy_ms matters only to the file backend; a malformed location leaves the switch and reaches
    // the throw with `why` filled in.
    switch (location_kind(location, &why)) {
    case LocationKind::server: return open_pg_register(location);
    case LocationKind::file: return open_sqlite_register(location, busy_ms);
    case LocationKind::malformed: break;
    }
    // Not repeated: a location that libpq cannot read may still hold a password.
    throw RegisterError(RegisterError::Fault::cannot_open,
                        "The register location is neither a file path nor a server location that libpq "
                        "reads (" +
                            why + "); a file whose name starts with NAME= is given as ./NAME=...");
}

}  // namespace reg
