// What the programming register adds to a pager: the check-and-record
// before it is programmed and the results after, on a register that already
// holds `rows` pagers. Prints the median and the slowest of `pagers` pagers.
//   register_bench [FOLDER [ROWS [PAGERS [LOCATION]]]]   (FOLDER: where the file goes;
//   LOCATION: another register, a server's for instance)
#include "register/register_location.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

reg::Record pager(std::uint32_t cap, const std::string& batch, int n) {
    reg::Record r;
    r.program = "wideedit";
    r.model = 97;
    r.port = "/dev/ttyS0";
    r.addresses[0] = {cap, -1, true};
    r.addresses[1] = {900000, -1, false};
    r.config = std::string(21 * 60, 'x');  // about the size of a configuration file
    r.batch_id = batch;
    r.batch_pager = n;
    return r;
}

void program_one(reg::PagerRegister& r, std::uint32_t cap, const std::string& batch, int n) {
    reg::Record rec = pager(cap, batch, n);
    r.claim(rec, false);
    r.finish(rec.row,
             {{{"Password", 1}, {"System Data", 1}, {"Preformed Msgs.", 1}, {"System Time", 1}}, "", ""});
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    const int rows = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int pagers = argc > 3 ? std::atoi(argv[3]) : 200;
    const std::string location = argc > 4 ? argv[4] : folder + "/register-bench.db";
    if (!reg::is_server_location(location)) std::filesystem::remove(location);
    try {
        auto r = reg::open_register(location);
        for (int n = 0; n < rows; ++n) program_one(*r, 8 + static_cast<std::uint32_t>(n), "fill", n);
        std::vector<double> ms;
        for (int n = 0; n < pagers; ++n) {
            const auto start = std::chrono::steady_clock::now();
            program_one(*r, 1000000 + 8 * static_cast<std::uint32_t>(n), "bench", n + 1);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf(
            "register %s, %d rows: per pager median %.2f ms, 95%% %.2f ms, slowest %.2f ms (%d pagers)\n",
            reg::is_server_location(location) ? "server" : "file", rows, ms[ms.size() / 2],
            ms[ms.size() * 95 / 100], ms.back(), pagers);
    } catch (const reg::RegisterError& e) {
        std::fprintf(stderr, "register_bench: %s\n", e.what());
        return 1;
    }
    if (!reg::is_server_location(location))
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(location + suffix);
    return 0;
}
