/*
 * Forks child processes that run a given function and exchange text lines with the parent over a
 * socket pair. The parent keeps its socket ends in one list, which each new child uses to close
 * the copies it inherited. Sending adds the line end, and a LineReader puts lines together again
 * from whatever pieces arrive. Closing the socket and reaping the process are separate steps, and
 * each marks its half of the Worker as done with -1.
 */
#include "platform/workers.h"

#include "platform/interrupts.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace workers {
namespace {

// The parent's ends of the sockets of every worker started: a new worker
// closes them, so that each socket has only its own two ends and a worker
// that ends is seen at once.
std::vector<int> parent_ends;

void forget_parent_end(int fd) {
    parent_ends.erase(std::remove(parent_ends.begin(), parent_ends.end(), fd), parent_ends.end());
}

// Runs in the child only, before the body. The descriptors closed here are the child's copies, so
// the parent's connections to its other workers stay open.
void become_worker() {
    for (const int other : parent_ends) ::close(other);
    parent_ends.clear();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (const int null = ::open("/dev/null", O_RDONLY); null >= 0) {
        ::dup2(null, STDIN_FILENO);
        // If standard input was closed, open() may itself return 0, and closing that would undo
        // the redirection.
        if (null != STDIN_FILENO) ::close(null);
    }
    intr::renew_after_fork();
}

}  // namespace

Worker start(const std::function<int(int fd)>& body) {
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return {};
    }
    if (pid == 0) {
        ::close(ends[0]);
        become_worker();
        // The child leaves through _exit(), so the exit handlers and unflushed output it inherited
        // from the parent are not run or written a second time.
        const int status = body(ends[1]);
        ::close(ends[1]);
        ::_exit(status);
    }
    ::close(ends[1]);
    // Recorded only after the fork, so the list a child inherits holds earlier workers and not its
    // own socket, whose parent end it closes itself.
    parent_ends.push_back(ends[0]);
    return Worker{pid, ends[0]};
}

void close_socket(Worker& worker) {
    if (worker.fd < 0) return;
    // Taken off the list before closing, since the number may soon be reused for an unrelated
    // descriptor that a later child must not close.
    forget_parent_end(worker.fd);
    ::close(worker.fd);
    worker.fd = -1;
}

bool wait_readable(std::span<const int> fds, std::span<bool> ready, int timeout_ms) {
    std::vector<pollfd> polled;
    for (const int fd : fds) polled.push_back(pollfd{fd, POLLIN, 0});
    const int wake = intr::wake_fd();
    // The wake descriptor goes last, so polled[i] still matches fds[i] in the loop below.
    if (wake >= 0) polled.push_back(pollfd{wake, POLLIN, 0});
    std::fill(ready.begin(), ready.end(), false);
    const int rc = ::poll(polled.data(), polled.size(), timeout_ms);
    if (rc < 0) {
        if (errno != EINTR) ::usleep(100000);  // not expected; never spin on it
        return false;
    }
    bool any = false;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        // Any event counts, including a hang-up or error, so that the caller reads and finds the
        // end. poll() skips negative entries, which therefore stay false.
        ready[i] = fds[i] >= 0 && polled[i].revents != 0;
        any = any || ready[i];
    }
    if (wake >= 0 && polled.back().revents != 0) intr::drain_wake();
    return any;
}

bool send_line(int fd, const std::string& text) {
    const std::string line = text + "\n";
    std::size_t sent = 0;
    while (sent < line.size()) {
        // A stream socket may take only part of the line, hence the loop. MSG_NOSIGNAL turns a
        // vanished peer into an error return instead of a SIGPIPE.
        const ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool LineReader::read_from(int fd) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            pending_.append(buffer, static_cast<std::size_t>(n));
            // A short read means the socket was emptied for now. With 5000 bytes waiting, the
            // first pass takes 4096, the second 904 and stops.
            if (static_cast<std::size_t>(n) < sizeof buffer) return true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
}

// An unfinished tail stays pending: "ab\ncd" yields "ab" and keeps "cd". An empty line comes back
// as an empty string, distinct from no line.
std::optional<std::string> LineReader::next() {
    const std::size_t end = pending_.find('\n');
    if (end == std::string::npos) return std::nullopt;
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
}

std::optional<std::string> receive_line(int fd, LineReader& reader) {
    for (;;) {
        if (std::optional<std::string> line = reader.next()) return line;
        intr::wait_for(fd, POLLIN, intr::forever);
        // The last read may have gathered whole lines before it met the end, so these are still
        // handed out, one per call.
        if (!reader.read_from(fd)) return reader.next();
    }
}

void signal(const Worker& worker, int sig) {
    if (worker.pid > 0) ::kill(worker.pid, sig);
}

std::optional<int> reap(Worker& worker, bool wait) {
    if (worker.pid <= 0) return std::nullopt;
    int raw = 0;
    pid_t done = 0;
    do {
        done = ::waitpid(worker.pid, &raw, wait ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done != worker.pid) return std::nullopt;
    // Once reaped, the process id may be given to another process; -1 keeps signal() and a second
    // reap() from touching it.
    worker.pid = -1;
    // A worker ended by SIGTERM (15) reports 143.
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 1;
}

}  // namespace workers
