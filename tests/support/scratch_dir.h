// A folder of the test's own, and the working directory moved into it, for
// tests of what the programs read and write in the current directory.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include <stdlib.h>

namespace test_support {

// A new folder under the temporary directory, removed with all it holds.
// A program the test started may still be ending while the folder goes (a
// terminal's program after its hang-up removing its journal or trace), and a
// file vanishing under remove_all stops it half-way: it tries again, for up
// to a second, until the folder is gone.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
    }
    ~ScratchDir() {
        if (path_.empty()) return;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
            if (!std::filesystem::exists(path_, ec) && !ec) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// `dir` is the working directory while this lives; the former one after.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& dir) : home_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingDirectory() {
        std::error_code ec;
        std::filesystem::current_path(home_, ec);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path home_;
};

}  // namespace test_support
