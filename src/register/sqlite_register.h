// The register in a SQLite file on the workstation. Writers take the file's
// write lock first (BEGIN IMMEDIATE), so the lookup of a cap code and its
// recording cannot interleave with another program's on the same machine.
#pragma once

#include "register/register.h"
#include "register/register_schema.h"

#include <memory>
#include <string>

namespace reg {

// Opens (and on first use creates) the register at `path`; throws
// RegisterError.
std::unique_ptr<PagerRegister> open_sqlite_register(const std::string& path, int busy_ms = default_busy_ms);

// A register file to read without changing it (an import's source): the file
// is opened read-only and what it holds now, its journal included, copied
// into a private file of the temporary folder, which is opened (an older
// register migrated there only) and removed with the register. Reading it
// gives up after `read_seconds` (a crafted file may hold a view that never
// ends). Throws RegisterError.
inline constexpr int import_read_seconds = 120;
std::unique_ptr<PagerRegister> open_sqlite_copy(const std::string& path,
                                                int read_seconds = import_read_seconds);

}  // namespace reg
