/*
 * Asks the system for the host, the user and the time, and falls back to a simpler answer where a
 * name lookup fails.
 */
#include "platform/workstation.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <ctime>

namespace ws {

std::string host_name() {
    // Zero-filled and one byte longer than the call is told, so the name stays terminated even if
    // it was cut.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "unknown";
    return name;
}

std::string login_name() {
    char name[LOGIN_NAME_MAX + 1] = {};
    if (::getlogin_r(name, sizeof name - 1) == 0 && name[0] != '\0') return name;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    // An unknown user id can return 0 with found still null, so both are tested.
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
        return found->pw_name;
    return std::to_string(::geteuid());
}

std::string utc_now() { return utc_in(0); }

std::string utc_in(long seconds) {
    const std::time_t now = std::time(nullptr) + seconds;
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace ws
