// Text that the register (or any other store) gives back may hold any byte:
// a host name or a port path of another machine, a hostile row. Before it
// reaches an output it is made valid there, so that no output can be broken
// or turned into terminal commands by what a row holds.
#pragma once

#include <string>

// For JSON: valid UTF-8 as it is; every byte that is not part of a valid
// UTF-8 sequence as the character of its Latin-1 reading (so that the JSON
// writer can always encode it).
std::string utf8_for_json(const std::string& text);

// For a terminal or a CSV file: valid UTF-8 as it is; every other byte and
// every control character (C1 too) as \xNN, a backslash as \\.
std::string printable(const std::string& text);
