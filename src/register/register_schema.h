// The register's schema versions, the same numbers in every backend: a
// register made by this program is at `schema_version`; an older one is
// migrated step by step when opened, a newer one is refused.
#pragma once

namespace reg {

// 1: records with their six addresses and step results; the held cap codes.
// 2: the ranges next-free keeps for a batch about to start, until they expire.
// 3: no write password in a row: whether one was set, never its text.
// 4: the order reference and order row of a pager programmed from a work order.
inline constexpr int schema_version = 4;

// Marks a SQLite file as a pager register (its application id, "PGRG").
inline constexpr int sqlite_application_id = 0x50475247;

// Busy time-out: how long a register held by another program is waited for.
inline constexpr int default_busy_ms = 3000;

}  // namespace reg
