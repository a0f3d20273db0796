#include "platform/files.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

constexpr int random_letters = 10;
// Names are drawn at random, so a folder full of taken names only ever
// costs a retry; this bound only stops a folder that refuses every name.
constexpr int name_tries = 1000;

std::string random_part() {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[random_letters];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device device;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
    }
    std::string part;
    for (const unsigned char b : bytes) part += alphabet[b % (sizeof alphabet - 1)];
    return part;
}

// The unfinished files, readable from a signal handler: a slot's name is
// complete whenever its flag is set.
constexpr std::size_t slot_count = 8;
constexpr std::size_t longest_name = 4096;
struct Unfinished {
    char name[longest_name];
    volatile std::sig_atomic_t used;
};
Unfinished unfinished[slot_count];

// Notes `name` (the caller holds the ending signals off from the creation of
// the file on, so that no file can be left unnoted). A name too long, or no
// free slot: the file is not noted.
void note_unfinished(const std::string& name) {
    if (name.size() >= longest_name) return;
    for (Unfinished& slot : unfinished) {
        if (slot.used != 0) continue;
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.used = 1;
        return;
    }
}

class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, sig);
        sigprocmask(SIG_BLOCK, &ending, &before_);
    }
    ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t before_{};
};

// The permission bits the new file gets once created, or -1 to keep those of
// its creation (0666 or 0600, less the umask).
int mode_after_creation(const std::string& target, Access access) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return -1;
    const auto kept = static_cast<int>(st.st_mode & 0777);
    return access == Access::owner_only ? kept & 0600 : kept;
}

}  // namespace

bool name_exists(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    struct stat st {};
    return ::stat(name, &st) == 0;
}

int open_regular_for_reading(const char* name) {
    if (name == nullptr || *name == '\0') {
        errno = ENOENT;
        return -1;
    }
    // Looked at before it is opened: opening a device can act on it.
    struct stat st {};
    if (::stat(name, &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    // And again once open, in case the name was replaced in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int create_beside(const std::string& target, Access access, std::string& created) {
    created.clear();
    const std::string::size_type slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const mode_t creation_mode = access == Access::owner_only ? 0600 : 0666;
    const int final_mode = mode_after_creation(target, access);
    for (int attempt = 0; attempt < name_tries; ++attempt) {
        const std::string name = folder + "." + base + "." + random_part() + ".tmp";
        const EndingSignalsHeld held;
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, creation_mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        if (final_mode >= 0 && ::fchmod(fd, static_cast<mode_t>(final_mode)) != 0) {
            const int why = errno;
            ::close(fd);
            ::unlink(name.c_str());
            errno = why;
            return -1;
        }
        note_unfinished(name);
        created = name;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

int create_owner_only(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

void finished_with(const std::string& created) {
    for (Unfinished& slot : unfinished)
        if (slot.used != 0 && created == slot.name) slot.used = 0;
}

void remove_unfinished() {
    for (Unfinished& slot : unfinished)
        if (slot.used != 0) ::unlink(slot.name);
}

bool sync_to_disk(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno == EINVAL || errno == EROFS;  // a file that cannot be synced
    }
    return true;
}

void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    sync_to_disk(fd);
    ::close(fd);
}

std::string folder_problem(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return "folder missing";
    if (!S_ISDIR(st.st_mode)) return "not a folder";
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return "folder not writable";
    return "";
}

std::string write_failure_reason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "disk full";
    case EACCES:
    case EPERM:
    case EROFS: return "folder not writable";
    case ENOENT: return "folder missing";
    case EFBIG: return "file size limit reached";
    default: return std::strerror(error);
    }
}

}  // namespace files
