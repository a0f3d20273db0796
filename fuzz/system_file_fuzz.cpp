// Any bytes as the site settings file: the reader stays inside its fields.
#include "config/system_file.h"
#include "image/model.h"
#include "tui/system_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::memset(version, 0, sizeof version);
    std::memset(superpsw, 0, sizeof superpsw);
    read_sys_text(data, size);
    if (std::memchr(version, '\0', sizeof version) == nullptr ||
        std::memchr(superpsw, '\0', sizeof superpsw) == nullptr || system_2400 != 1)
        __builtin_trap();
    return 0;
}
