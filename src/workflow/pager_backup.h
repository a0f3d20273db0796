// Backups of what a pager held before it is programmed: its memory, read
// into the image, saved as a configuration file of the family's own format.
#pragma once

#include <cstdint>
#include <string>

// "<YYYYMMDD-HHMMSS>-<address 1, seven digits>.<extension>": sorted by time
// (UTC), found by the pager's address; an empty address 1 reads 0000000.
std::string backup_file_name(const std::string& utc_stamp, std::uint32_t address1);

// Saves the image as a configuration file into folder `dir`, atomically,
// under backup_file_name() of now and the image's address 1 (with "-2",
// "-3", ... before the extension when that name is taken). 1 with `path`
// set, or -1 with `why` set ("folder missing", "disk full", ...).
int write_backup(const std::string& dir, std::string& path, std::string& why);
