/*
 * Opens and closes plain files, and replaces a file by writing a temporary one beside it that is
 * renamed over the target only once it is complete. A ReplacementFile carries the stream, the
 * temporary name and the outcome from open_replacement or create_replacement to write_replacement
 * or finish_replacement. Until the rename the target keeps its old content, and an unfinished
 * temporary is removed with the object that owns it.
 */
#include "tui/file_open_close.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "platform/files.h"
#include "tui/caution.h"
#include "tui/error_msg.h"

namespace {

namespace fs = std::filesystem;

constexpr int file_exists_caution = 8;
constexpr int unidentified_error = 20;

// An existing entry of that name, file or directory, is replaced only when
// the user answers Y.
bool overwrite_allowed(const char* fname) {
    if (!files::name_exists(fname)) return true;
    const int answer = caution(file_exists_caution);
    // caution gives -1 without memory for its box and 0 for an extended key; both count as no and
    // never reach toupper.
    return answer > 0 && std::toupper(answer) == 'Y';
}

// The result has no stream, so finish_replacement answers -1 for it and write_replacement returns
// `why`.
ReplacementFile failed(const std::string& target, std::string why) {
    ReplacementFile file;
    file.target = target;
    file.failure = std::move(why);
    return file;
}

// Only a regular file is read: a FIFO, a device or a directory of that name
// could block the open or never end.
std::FILE* open_for_reading(const char* fname, const char* mode) {
    const int fd = files::open_regular_for_reading(fname, files::text_file_cap);
    if (fd < 0) return nullptr;
    std::FILE* fp = ::fdopen(fd, mode);
    // fdopen takes over the descriptor only when it succeeds; otherwise it has to be closed here.
    if (fp == nullptr) ::close(fd);
    return fp;
}

}  // namespace

// Null stands for a bad argument, a refused overwrite and a failed open alike. Only modes starting
// with 'w' ask about an existing file; an append goes straight to fopen.
std::FILE* open_file(const char* fname, const char* mode) {
    if (fname == nullptr || mode == nullptr || *fname == '\0') return nullptr;
    if (mode[0] == 'r') return open_for_reading(fname, mode);
    if (mode[0] == 'w' && !overwrite_allowed(fname)) return nullptr;
    return std::fopen(fname, mode);
}

// A null stream counts as a failure and shows the box too. The stream is gone even after -1, so
// the caller must not use it again.
int close_file(std::FILE* fp) {
    if (fp == nullptr || std::fclose(fp) != 0) {
        error_msg(unidentified_error);
        return -1;
    }
    return 1;
}

ReplacementFile::ReplacementFile(std::FILE* file, std::string temporary, std::string replaced)
    : fp(file), temp_name(std::move(temporary)), target(std::move(replaced)) {}

ReplacementFile::~ReplacementFile() { discard(); }

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : fp(std::exchange(other.fp, nullptr)), temp_name(std::move(other.temp_name)),
      target(std::move(other.target)), refused(other.refused), failure(std::move(other.failure)) {
    // A moved-from string may still hold its text; left there, the other object's discard would
    // unlink the file that now belongs to this one.
    other.temp_name.clear();
}

ReplacementFile& ReplacementFile::operator=(ReplacementFile&& other) noexcept {
    if (this != &other) {
        // Must come before the members are overwritten, or the old stream and temporary file would
        // be lost track of.
        discard();
        fp = std::exchange(other.fp, nullptr);
        temp_name = std::move(other.temp_name);
        target = std::move(other.target);
        refused = other.refused;
        failure = std::move(other.failure);
        other.temp_name.clear();
    }
    return *this;
}

// Can be repeated without effect. `failure` and `refused` are kept, so the reason can still be
// read afterwards.
void ReplacementFile::discard() {
    if (fp != nullptr) std::fclose(fp);
    fp = nullptr;
    if (!temp_name.empty()) {
        ::unlink(temp_name.c_str());
        files::finished_with(temp_name);
    }
    temp_name.clear();
}

ReplacementFile open_replacement(const char* fname, files::Access access) {
    if (fname == nullptr || *fname == '\0') return {};
    // Checked before the question, so the user is not asked about a target that cannot be saved to
    // anyway.
    if (const files::SaveTarget to = files::save_target(fname); !to.refusal.empty())
        return failed(fname, to.refusal);
    if (!overwrite_allowed(fname)) {
        ReplacementFile refused{nullptr, "", fname};
        refused.refused = true;
        return refused;
    }
    return create_replacement(fname, access);
}

ReplacementFile create_replacement(const char* fname, files::Access access) {
    if (fname == nullptr || *fname == '\0') return failed("", "no file name");
    const files::SaveTarget to = files::save_target(fname);
    if (!to.refusal.empty()) return failed(fname, to.refusal);
    ReplacementFile file;
    file.target = to.path;
    std::string created;
    const int fd = files::create_beside(file.target, access, created);
    if (fd < 0) return failed(to.path, files::write_failure_reason(errno));
    file.fp = ::fdopen(fd, "w");
    if (file.fp == nullptr) {
        // The reason is taken first because close and unlink may change errno. `temp_name` is not
        // set yet, so discard would not remove the created file; that is done by hand here.
        file.failure = files::write_failure_reason(errno);
        ::close(fd);
        ::unlink(created.c_str());
        files::finished_with(created);
        return file;
    }
    file.temp_name = created;
    return file;
}

std::string write_replacement(ReplacementFile& file, const std::string& text) {
    if (file.fp != nullptr && std::fwrite(text.data(), 1, text.size(), file.fp) != text.size())
        file.failure = files::write_failure_reason(errno);
    // A short write has set `failure`, which skips the finish, so a truncated text never replaces
    // the target.
    if (file.fp != nullptr && file.failure.empty() && finish_replacement(file) > 0) return "";
    file.discard();
    if (!file.failure.empty()) return file.failure;
    return file.refused ? "not replaced" : "not written";
}

int finish_replacement(ReplacementFile& file) {
    if (file.fp == nullptr) return -1;
    // errno is left as it is: after a failed fwrite of the caller it says why.
    bool written =
        std::fflush(file.fp) == 0 && std::ferror(file.fp) == 0 && files::sync_to_disk(::fileno(file.fp));
    if (!written) file.failure = files::write_failure_reason(errno != 0 ? errno : EIO);
    // Cleared so that an older error is not reported as the reason for a failed close.
    errno = 0;
    const int closed = close_file(file.fp);
    // fclose has released the stream even if it failed; discard must not close it a second time.
    file.fp = nullptr;
    // Only when the steps before went well, so the first reason is the one kept.
    if (closed < 0 && written) file.failure = files::write_failure_reason(errno != 0 ? errno : EIO);
    if (closed < 0) written = false;
    // The rename comes after the flush, sync and close, so the target's name never passes to
    // content that failed one of them.
    if (written && std::rename(file.temp_name.c_str(), file.target.c_str()) != 0) {
        file.failure = files::write_failure_reason(errno);
        written = false;
    }
    if (written) {
        files::finished_with(file.temp_name);
        // The name no longer belongs to this object after the rename, so the discard below must
        // find nothing to unlink.
        file.temp_name.clear();
        files::sync_folder(fs::path(file.target).parent_path().string());
    }
    file.discard();  // what is left of a failed one
    return written ? 1 : -1;
}
