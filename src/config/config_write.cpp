/*
 * Formats the whole image in memory, then writes it through a replacement file whose access
 * depends on the image holding a password; an empty failure text means success.
 */
#include "config/config_write.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "config/config_file.h"
#include "tui/file_open_close.h"

files::Access access_for_image() {
    return config_holds_password() ? files::Access::owner_only : files::Access::usual;
}

int write_config_file(const char* path, std::string* why) {
    ReplacementFile file = create_replacement(path, access_for_image());
    const std::string failure = write_replacement(file, format_config(config_family()));
    if (failure.empty()) return 1;
    if (why != nullptr) *why = failure;
    return -1;
}
