#include "platform/files.h"

#include <array>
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
    if (access == Access::program) return -1;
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

int open_regular_for_reading(const char* name, std::size_t cap) {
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
    if (static_cast<std::size_t>(st.st_size) > cap) {
        ::close(fd);
        errno = EFBIG;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int read_regular_file(const std::string& name, std::size_t cap, std::string& text) {
    text.clear();
    const int fd = open_regular_for_reading(name.c_str(), cap);
    if (fd < 0) return errno;
    int error = 0;
    std::array<char, 4096> buffer{};
    // Read to the end, one byte past the cap at most: a file that grew after
    // it was opened is refused like one that was too large to begin with.
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(got));
        if (text.size() > cap) {
            error = EFBIG;
            break;
        }
    }
    ::close(fd);
    if (error != 0) text.clear();
    return error;
}

namespace {

std::string size_in_words(std::size_t bytes) {
    constexpr std::size_t kib = 1024;
    if (bytes >= kib * kib && bytes % (kib * kib) == 0) return std::to_string(bytes / (kib * kib)) + " MiB";
    if (bytes >= kib && bytes % kib == 0) return std::to_string(bytes / kib) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string read_failure_reason(int error, std::size_t cap) {
    switch (error) {
    case EINVAL: return "not a regular file";
    case EFBIG: return "larger than " + size_in_words(cap);
    default: return std::strerror(error);
    }
}

namespace {

// A link or file that only the user or the system can have put there.
bool trusted_owner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

// The folder part of `path` with its slash ("" for none).
std::string folder_of(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

constexpr int most_links_followed = 16;

}  // namespace

SaveTarget save_target(const std::string& name) {
    std::string current = name;
    for (int followed = 0; followed <= most_links_followed; ++followed) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (followed == 0 || errno != ENOENT) return {current, ""};  // a new file, or the save says why
            return {"", "a symbolic link to a missing file"};
        }
        if (S_ISLNK(st.st_mode)) {
            if (!trusted_owner(st.st_uid)) return {"", "a symbolic link of another user"};
            std::array<char, 4096> to{};
            const ssize_t length = ::readlink(current.c_str(), to.data(), to.size() - 1);
            if (length <= 0) return {"", "a symbolic link that cannot be read"};
            const std::string leads_to(to.data(), static_cast<std::size_t>(length));
            current = leads_to.front() == '/' ? leads_to : folder_of(current) + leads_to;
            continue;
        }
        if (S_ISDIR(st.st_mode)) return {"", followed == 0 ? "a folder" : "a symbolic link to a folder"};
        if (!S_ISREG(st.st_mode))
            return {"",
                    followed == 0 ? "not a regular file" : "a symbolic link to something not a regular file"};
        if (followed > 0 && !trusted_owner(st.st_uid))
            return {"", "a symbolic link to a file of another user"};
        return {current, ""};
    }
    return {"", "a chain of too many symbolic links"};
}

std::string replace_with_text(const std::string& name, const std::string& text, Access access) {
    const SaveTarget to = save_target(name);
    if (!to.refusal.empty()) return to.refusal;
    std::string temp;
    const int fd = create_beside(to.path, access, temp);
    if (fd < 0) return write_failure_reason(errno);
    int error = 0;
    for (std::size_t done = 0; done < text.size() && error == 0;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : EIO;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (error == 0 && !sync_to_disk(fd)) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), to.path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    finished_with(temp);
    if (error != 0) return write_failure_reason(error);
    sync_folder(folder_of(to.path));
    return "";
}

int open_own_file_for_writing(const char* name, std::string& refusal) {
    refusal.clear();
    if (name == nullptr || *name == '\0') {
        refusal = "no file name";
        return -1;
    }
    // Looked at first: opening a FIFO or a device can block or act on it.
    struct stat st {};
    if (::lstat(name, &st) == 0 && !S_ISREG(st.st_mode)) {
        refusal = S_ISLNK(st.st_mode) ? "a symbolic link" : "not a regular file";
        return -1;
    }
    // Not truncated on opening: first it must prove to be the user's own file.
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        refusal = errno == ELOOP   ? "a symbolic link"
                  : errno == ENXIO ? "not a regular file"
                                   : write_failure_reason(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        refusal = "not a regular file";
    } else if (st.st_uid != ::geteuid()) {
        refusal = "a file of another user";
    } else if (::fchmod(fd, st.st_mode & 0600) != 0 || ::ftruncate(fd, 0) != 0) {
        refusal = write_failure_reason(errno);
    }
    if (!refusal.empty()) {
        ::close(fd);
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
    const mode_t creation_mode = access == Access::owner_only ? 0600
                                 : access == Access::program  ? 0755
                                                              : 0666;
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
