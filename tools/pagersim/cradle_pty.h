// The cradle's end of the line: a pseudo-terminal whose other side the
// editor opens as its serial port, optionally reachable through a symlink.
#pragma once

#include <string>

namespace sim {

class CradlePty {
public:
    ~CradlePty();
    // Opens a new pty (closing any former one) and points the link at it.
    bool open(const std::string& link_path, std::string& error);
    void close();
    int fd() const { return master_; }
    const std::string& device() const { return device_; }

private:
    int master_ = -1;
    int slave_ = -1;  // held open so the master never sees a hang-up while the editor is away
    std::string device_;
    std::string link_;
};

}  // namespace sim
