#include "cradle_pty.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace sim {
namespace {

// Raw at 1200 baud, so nothing the pager sends is echoed or translated
// before the editor sets the line up itself.
void make_raw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return;
    cfmakeraw(&t);
    cfsetispeed(&t, B1200);
    cfsetospeed(&t, B1200);
    tcsetattr(fd, TCSANOW, &t);
}

// Points `link` at `target`; an existing file that is no symlink is left
// alone.
bool make_link(const std::string& link, const std::string& target, std::string& error) {
    struct stat st {};
    if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = link + " exists and is not a symlink; not replaced";
        return false;
    }
    // The new link is made under a name of its own first (symlink never
    // replaces or follows what is there), so no file beside the link is lost.
    std::string temp;
    int made = -1;
    for (int attempt = 0; attempt < 100 && made != 0; ++attempt) {
        temp = link + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".new";
        made = symlink(target.c_str(), temp.c_str());
        if (made != 0 && errno != EEXIST) break;
    }
    if (made != 0 || std::rename(temp.c_str(), link.c_str()) != 0) {
        error = "cannot make the link " + link + ": " + std::strerror(errno);
        if (made == 0) ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

CradlePty::~CradlePty() {
    close();
    if (!link_.empty()) {
        // Remove the link only while it still leads to this program's line.
        char target[256] = {};
        const ssize_t n = readlink(link_.c_str(), target, sizeof target - 1);
        if (n > 0 && device_ == std::string(target, static_cast<std::size_t>(n))) ::unlink(link_.c_str());
    }
}

bool CradlePty::open(const std::string& link_path, std::string& error) {
    close();
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        error = std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
        close();
        return false;
    }
    const char* name = ptsname(master_);
    device_ = name != nullptr ? name : "";
    slave_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        error = "cannot open " + device_;
        close();
        return false;
    }
    make_raw(slave_);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (!link_path.empty()) {
        if (!make_link(link_path, device_, error)) {
            close();
            return false;
        }
        link_ = link_path;
    }
    return true;
}

void CradlePty::close() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
}

}  // namespace sim
