#include "config/config_write.h"

#include <cstdio>
#include <string>

#include "config/config_file.h"
#include "tui/file_open_close.h"

files::Access access_for_image() {
    return config_holds_password() ? files::Access::owner_only : files::Access::usual;
}

int write_config_file(const char* path) {
    ReplacementFile file = create_replacement(path, access_for_image());
    if (file.fp == nullptr) return -1;
    const std::string text = format_config(config_family());
    if (std::fwrite(text.data(), 1, text.size(), file.fp) != text.size()) return -1;
    return finish_replacement(file);
}
