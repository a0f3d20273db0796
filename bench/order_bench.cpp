// How long the check of a work order takes: an order of `rows` rows, each
// with its own address 1, read, checked cell by cell, applied over its base
// and looked up against a register file that holds `held` cap codes.
//   order_bench BASE.cfw [FOLDER [ROWS [HELD]]]
#include "cli/config_io.h"
#include "cli/work_order.h"
#include "register/register_location.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A register whose one pager holds the codes 8 .. 8 + held - 1, filled in
// one transaction (a register grows so over years, a pager at a time).
void fill_register(const std::string& path, int held) {
    {
        auto r = reg::open_register(path);
        reg::Record record;
        record.program = "wideedit";
        record.model = 97;
        record.port = "/dev/ttyS0";
        record.addresses[0] = {8, -1, false};
        r->claim(record, false);
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO held (cap_code, record_id) VALUES (?1, 1)", -1, &insert,
                       nullptr);
    for (int n = 0; n < held; ++n) {
        sqlite3_bind_int64(insert, 1, 8 + n);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void write_order(const std::string& path, int rows, std::uint32_t first) {
    std::ofstream out(path, std::ios::binary);
    // Addresses 3 to 6 cleared: the base's own codes are not the register's.
    out << "reference,address1,address2,address3,address4,address5,address6,power_on,message1\r\n";
    for (int n = 0; n < rows; ++n)
        out << "SUB-" << n << ',' << first + 8 * static_cast<std::uint32_t>(n % 100000) + n / 100000
            << ",2000000,0,0,0,0,ACME CORP,Call the desk\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: order_bench BASE.cfw [FOLDER [ROWS [HELD]]]\n");
        return 2;
    }
    const std::string base = argv[1];
    const std::string folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
    const int rows = argc > 3 ? std::atoi(argv[3]) : 100000;
    const int held = argc > 4 ? std::atoi(argv[4]) : 1000000;
    const std::string register_path = folder + "/order-bench.db";
    const std::string order_path = folder + "/order-bench.csv";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(register_path + suffix);
    try {
        fill_register(register_path, held);
        write_order(order_path, rows, 1100000);
        load_site_settings();
        if (const std::string problem = select_model(0); !problem.empty()) throw std::runtime_error(problem);
        const auto start = Clock::now();
        OrderBases bases(base);
        CheckedOrder order = check_order(order_path, bases);
        const double cells = seconds_since(start);
        auto r = reg::open_register(register_path);
        check_against_register(order, *r, false);
        const double total = seconds_since(start);
        if (!order.fatal.empty()) throw std::runtime_error(order.fatal);
        std::printf(
            "order check, %d rows against %d held codes: %.2f s (rows and codes %.2f s, register %.2f s), "
            "%zu problem(s)\n",
            rows, held, total, cells, total - cells, order.problems.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "order_bench: %s\n", e.what());
        return 1;
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(register_path + suffix);
    std::filesystem::remove(order_path);
    return 0;
}
