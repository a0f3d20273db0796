// Worker processes: a child process that runs a function of this program and
// talks to its parent over a stream socket, one line per message. The parent
// waits on all its workers' sockets and on the signals at once (poll, never
// a busy loop).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace workers {

struct Worker {
    pid_t pid = -1;
    int fd = -1;  // the parent's end of the socket
};

// Forks a child that runs body(fd) with its end of the socket and ends with
// body's result as its exit status. The child's standard input is
// /dev/null, it holds none of the sockets of earlier workers, its signal
// wake-up is its own, and it is sent SIGTERM when the parent dies. A worker
// with pid -1 when the fork failed.
Worker start(const std::function<int(int fd)>& body);

// Closes the parent's end of the socket (the worker then reads end of file).
void close_socket(Worker& worker);

// Waits up to timeout_ms (-1: no limit) until one of `fds` has something to
// read or has hung up, or a signal arrives. ready[i] is set for each such
// fd (ready has the size of fds). False when only the time or a signal ended
// the wait.
bool wait_readable(std::span<const int> fds, std::span<bool> ready, int timeout_ms);

// Sends text and a line end, whole; false when the other side has gone.
bool send_line(int fd, const std::string& text);

// Gathers the lines of a socket as they arrive.
class LineReader {
public:
    // Reads what is there without blocking; false at end of file or error.
    bool read_from(int fd);
    // The next whole line (without its end), or nothing yet.
    std::optional<std::string> next();

private:
    std::string pending_;
};

// Reads one whole line, waiting as the program's other waits do (a signal
// acts at once). Nothing when the other side has gone.
std::optional<std::string> receive_line(int fd, LineReader& reader);

// Sends `signal` to the worker (nothing once it has been reaped).
void signal(const Worker& worker, int signal);

// Reaps the worker once it has ended: its exit status (128 + signal when a
// signal ended it), or nothing while it runs (wait false) .
std::optional<int> reap(Worker& worker, bool wait);

}  // namespace workers
