#include "tui/file_open_close.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "tui/caution.h"
#include "tui/error_msg.h"

namespace {

namespace fs = std::filesystem;

constexpr int file_exists_caution = 8;
constexpr int unidentified_error = 20;
constexpr int temp_name_tries = 100;

bool is_directory(const char* fname) {
    std::error_code ec;
    return fs::is_directory(fname, ec);
}

// An existing entry of that name, file or directory, is replaced only when
// the user answers Y.
bool overwrite_allowed(const char* fname) {
    if (!files::name_exists(fname)) return true;
    const int answer = caution(file_exists_caution);
    return answer > 0 && std::toupper(answer) == 'Y';
}

// The file a name stands for: a symbolic link is followed, so that replacing
// the file keeps the link.
std::string replaced_path(const std::string& target) {
    std::error_code ec;
    if (!fs::is_symlink(target, ec)) return target;
    const fs::path real = fs::weakly_canonical(target, ec);
    return ec ? target : real.string();
}

void keep_permissions(const std::string& from, const std::string& to) {
    std::error_code ec;
    const fs::file_status st = fs::status(from, ec);
    if (!ec && fs::exists(st)) fs::permissions(to, st.permissions(), ec);
}

}  // namespace

std::FILE* open_file(const char* fname, const char* mode) {
    if (fname == nullptr || mode == nullptr || *fname == '\0') return nullptr;
    if (mode[0] == 'w') {
        if (!overwrite_allowed(fname)) return nullptr;
    } else if (is_directory(fname)) {
        return nullptr;
    }
    return std::fopen(fname, mode);
}

int close_file(std::FILE* fp) {
    if (fp == nullptr || std::fclose(fp) != 0) {
        error_msg(unidentified_error);
        return -1;
    }
    return 1;
}

ReplacementFile open_replacement(const char* fname) {
    ReplacementFile file;
    if (fname == nullptr || *fname == '\0') return file;
    file.target = fname;
    if (!overwrite_allowed(fname) || is_directory(fname)) return file;
    file.target = replaced_path(file.target);
    const std::string::size_type slash = file.target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : file.target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? file.target : file.target.substr(slash + 1);
    // "x": a name already taken is never opened, so nothing else is touched.
    for (int i = 0; i < temp_name_tries && file.fp == nullptr; ++i) {
        file.temp_name = dir + "." + base + "." + std::to_string(i) + ".tmp";
        file.fp = std::fopen(file.temp_name.c_str(), "wx");
    }
    if (file.fp == nullptr) file.temp_name.clear();
    return file;
}

int finish_replacement(ReplacementFile& file) {
    if (file.fp == nullptr) return -1;
    bool written = std::fflush(file.fp) == 0 && std::ferror(file.fp) == 0;
    const int closed = close_file(file.fp);
    file.fp = nullptr;
    if (closed < 0) written = false;
    if (written) {
        keep_permissions(file.target, file.temp_name);
        written = std::rename(file.temp_name.c_str(), file.target.c_str()) == 0;
    }
    if (!written) std::remove(file.temp_name.c_str());
    file.temp_name.clear();
    return written ? 1 : -1;
}
