#include "register/register_location.h"

#include "register/sqlite_register.h"

#include <cstdlib>

namespace reg {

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

bool is_server_location(const std::string& location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<PagerRegister> open_register(const std::string& location, int busy_ms) {
    if (is_server_location(location))
        throw RegisterError(RegisterError::Fault::cannot_open,
                            "The register " + location +
                                " cannot be opened: this program has no server backend.");
    return open_sqlite_register(location, busy_ms);
}

}  // namespace reg
