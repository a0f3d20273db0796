#include "workflow/pager_backup.h"

#include "config/config_write.h"
#include "image/addresses.h"
#include "image/family.h"
#include "platform/files.h"
#include "platform/timing.h"

#include <cerrno>
#include <cstdio>

namespace {

constexpr int max_same_name = 100;  // backups of one pager within one second

std::string with_suffix(const std::string& name, int n) {
    if (n == 1) return name;
    const std::string extension = this_family().file_extension;
    return name.substr(0, name.size() - extension.size()) + "-" + std::to_string(n) + extension;
}

}  // namespace

std::string backup_file_name(const std::string& utc_stamp, std::uint32_t address1) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%07lu",
                  static_cast<unsigned long>(address1 >= no_address ? 0 : address1));
    return utc_stamp + "-" + digits + this_family().file_extension;
}

int write_backup(const std::string& dir, std::string& path, std::string& why) {
    why = files::folder_problem(dir);
    if (!why.empty()) return -1;
    const std::string name = backup_file_name(tim::utc_stamp(), radrs1());
    const std::string folder = dir.back() == '/' ? dir : dir + "/";
    for (int n = 1; n <= max_same_name; ++n) {
        path = folder + with_suffix(name, n);
        if (files::name_exists(path.c_str())) continue;
        if (write_config_file(path.c_str(), &why) == 1) return 1;
        return -1;
    }
    why = "too many backups of this pager at once";
    return -1;
}
