// Who and where: the workstation's host name, the operator's login name and
// the time in UTC, for records that must say when and where a pager was done.
#pragma once

#include <string>

namespace ws {

// The host name, or "unknown" when the system gives none.
std::string host_name();

// The operator's login name: the login of the session, else the name of the
// effective user, else the numeric user id.
std::string login_name();

// The current time in UTC as "YYYY-MM-DDTHH:MM:SSZ".
std::string utc_now();
// The UTC time `seconds` from now, in the form of utc_now().
std::string utc_in(long seconds);

}  // namespace ws
