/*
 * Settles which register is used and which backend opens it: choose_register picks the location,
 * and open_register tells a server from a file by the text alone, without touching either.
 */
#include "register/register_location.h"

#include "register/pg_register.h"
#include "register/sqlite_register.h"

#include <cstdlib>

namespace reg {

RegisterChoice choose_register(const std::string& option, bool no_register) {
    RegisterChoice choice;
    if (no_register) {
        choice.enabled = false;
        return choice;
    }
    // An empty option or an empty variable counts as not given, so the default location stays.
    if (!option.empty()) {
        choice.location = option;
    } else if (const char* env = std::getenv(location_variable); env != nullptr && env[0] != '\0') {
        choice.location = env;
    }
    return choice;
}

// Only the start of the text counts: host=db is a server, ./host=db a file.
bool is_server_location(const std::string& location) {
    if (location.starts_with("postgresql://") || location.starts_with("postgres://")) return true;
    // libpq's key=value form starts with one of its keywords.
    for (const char* key : {"host=", "hostaddr=", "dbname=", "user=", "port=", "service="})
        if (location.starts_with(key)) return true;
    return false;
}

std::unique_ptr<PagerRegister> open_register(const std::string& location, int busy_ms) {
    if (is_server_location(location)) return open_pg_register(location);
    return open_sqlite_register(location, busy_ms);
}

}  // namespace reg
