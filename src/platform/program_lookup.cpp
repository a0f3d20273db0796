/*
 * Turns a bare program name into the full path of a file this process may execute. find_program
 * rejects an unsuitable name first, then tries own_folder and the PATH entries in order, and the
 * first candidate to pass executable_file wins. Failure is an empty string throughout.
 */
#include "platform/program_lookup.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace programs {
namespace {

namespace fs = std::filesystem;

bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool executable_file(const fs::path& path) {
    std::error_code ec;
    // A folder can pass the X_OK check too, hence the regular-file test; a missing file simply
    // gives false.
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string own_executable() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !self.is_absolute()) return {};
    return self.string();
}

std::string own_folder() {
    const std::string self = own_executable();
    return self.empty() ? std::string() : fs::path(self).parent_path().string();
}

std::string find_program(const std::string& name) {
    if (!plain_name(name)) return {};
    const std::string own = own_folder();
    if (!own.empty() && executable_file(fs::path(own) / name)) return (fs::path(own) / name).string();
    const char* path = std::getenv("PATH");
    std::string_view rest = path == nullptr ? std::string_view() : std::string_view(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // From "/usr/bin:/bin" the first pass takes "/usr/bin" and leaves "/bin"; without a colon
        // the entry is the whole rest, and emptying it ends the loop.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty() || folder.front() != '/') continue;
        const fs::path candidate = fs::path(folder) / name;
        if (executable_file(candidate)) return candidate.string();
    }
    return {};
}

}  // namespace programs
