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
    const std::string text = format_config(config_family());
    if (file.fp != nullptr && std::fwrite(text.data(), 1, text.size(), file.fp) != text.size())
        file.failure = files::write_failure_reason(errno);
    if (file.fp != nullptr && file.failure.empty() && finish_replacement(file) > 0) return 1;
    if (why != nullptr) *why = file.failure.empty() ? "not written" : file.failure;
    return -1;
}
