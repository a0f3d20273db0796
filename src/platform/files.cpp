#include "platform/files.h"

#include <sys/stat.h>

namespace files {

bool name_exists(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    struct stat st {};
    return ::stat(name, &st) == 0;
}

}  // namespace files
