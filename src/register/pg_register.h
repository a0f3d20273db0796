// The register on a PostgreSQL server, shared by every workstation of a
// site. The same schema and version numbers as the file register.
//
// The duplicate guard across workstations is the primary key of the table
// of held cap codes: a programming inserts its individual cap codes there in
// the transaction that records its row, and a second workstation inserting
// the same code waits for the first to commit and then sees it held, so two
// programs starting the same batch at the same moment never give one cap
// code to two pagers. Every row carries a unique id made by the program, so
// a row that was committed just before the connection dropped is not
// recorded again when the program retries.
//
// Credentials come from libpq as its users expect (the URI's user, the PG*
// environment variables, ~/.pgpass); a location that holds a password is
// refused, so that no password is typed on a command line.
#pragma once

#include "register/register.h"

#include <memory>
#include <string>

namespace reg {

// True when libpq's parser reads `conninfo`; otherwise `why` gets its
// reason, without the pieces of the location it quotes (they may hold a
// password).
bool pg_location_readable(const std::string& conninfo, std::string* why = nullptr);

// How long a server that does not answer is waited for, unless the location
// sets its own connect_timeout.
inline constexpr int default_connect_seconds = 10;

// `conninfo`: a postgresql:// URI or libpq's key=value form. Throws
// RegisterError.
std::unique_ptr<PagerRegister> open_pg_register(const std::string& conninfo,
                                                int connect_seconds = default_connect_seconds);

}  // namespace reg
