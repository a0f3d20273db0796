// What the programming register adds to a pager, on a register that already
// holds `rows` pagers (each holding one cap code): the check-and-record
// before it is programmed and the results after (median and 95th
// percentile of `pagers` pagers), a look-up of one cap code (`register list
// --cap-code N`) and `next-free --count 100`.
//   register_bench [FOLDER [ROWS [PAGERS [LOCATION]]]]   (FOLDER: where the file goes;
//   LOCATION: another register, a server's for instance)
// The rows held are written straight into the tables in one statement each,
// as a site's years of programming would have left them.
#include "register/register_location.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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

// The statements that fill the register with `rows` pagers, row n holding
// cap code 8 + n; `config` is the dialect's expression of a file's text.
std::vector<std::string> fill_statements(int rows, const std::string& config) {
    const std::string count = std::to_string(rows);
    std::vector<std::string> sql = {
        "INSERT INTO records (uid, time, host, login, program, model, port, action, config, batch_id, "
        "batch_pager, finished) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            count +
            ") SELECT 'fill-' || i, '2026-01-01T00:00:00Z', 'bench', 'bench', 'wideedit', 97, '/dev/ttyS0', "
            "'program', " +
            config + ", 'fill', i, 1 FROM n",
        "INSERT INTO record_addresses (record_id, slot, cap_code, function, advanced) SELECT id, 1, 8 + id, "
        "NULL, 1 FROM records WHERE batch_id = 'fill'",
        "INSERT INTO record_addresses (record_id, slot, cap_code, function, advanced) SELECT id, 2, 900000, "
        "NULL, 0 FROM records WHERE batch_id = 'fill'",
    };
    for (int slot = 3; slot <= 6; ++slot)
        sql.push_back(
            "INSERT INTO record_addresses (record_id, slot, cap_code, function, advanced) SELECT id, " +
            std::to_string(slot) + ", 0, NULL, 0 FROM records WHERE batch_id = 'fill'");
    sql.push_back(
        "INSERT INTO held (cap_code, record_id) SELECT 8 + id, id FROM records WHERE batch_id = 'fill'");
    return sql;
}

bool fill_file(const std::string& path, int rows) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const std::string& sql : fill_statements(rows, "printf('%.*c', 1260, 'x')"))
        ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "register_bench: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

bool fill_server(const std::string& conninfo, int rows) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    std::vector<std::string> sql = {"BEGIN"};
    for (std::string& s : fill_statements(rows, "convert_to(repeat('x', 1260), 'UTF8')")) sql.push_back(s);
    sql.insert(sql.end(), {"COMMIT", "ANALYZE"});
    bool ok = PQstatus(conn) == CONNECTION_OK;
    for (const std::string& s : sql) {
        if (!ok) break;
        PGresult* r = PQexec(conn, s.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) std::fprintf(stderr, "register_bench: %s", PQresultErrorMessage(r));
        PQclear(r);
    }
    PQfinish(conn);
    return ok;
}

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Median and 95th percentile of `samples` runs of `work`.
std::pair<double, double> timed(int samples, const std::function<void(int)>& work) {
    std::vector<double> ms;
    for (int n = 0; n < samples; ++n) {
        const auto start = Clock::now();
        work(n);
        ms.push_back(ms_since(start));
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100]};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    const int rows = argc > 2 ? std::max(0, std::atoi(argv[2])) : 10000;
    const int pagers = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200;
    const std::string location = argc > 4 ? argv[4] : folder + "/register-bench.db";
    const bool server = reg::is_server_location(location);
    if (!server) std::filesystem::remove(location);
    try {
        reg::open_register(location);  // the schema
        const auto fill_start = Clock::now();
        if (rows > 0 && !(server ? fill_server(location, rows) : fill_file(location, rows))) return 1;
        const double fill_s = ms_since(fill_start) / 1000;
        auto r = reg::open_register(location);
        const auto [median, p95] = timed(pagers, [&](int n) {
            program_one(*r, 1100000 + 8 * static_cast<std::uint32_t>(n), "bench", n + 1);
        });
        const auto [lookup, lookup95] = timed(21, [&](int n) {
            r->list({static_cast<std::uint32_t>(8 + (n + 1) * std::max(rows, 1) / 22), "", "", ""});
        });
        const auto [free_ms, free95] = timed(5, [&](int) { r->next_free(100, 1, 8); });
        std::printf("register %s, %d rows held (filled in %.1f s): per pager median %.2f ms, 95%% %.2f ms "
                    "(%d pagers); list --cap-code median %.2f ms; next-free --count 100 median %.1f ms\n",
                    server ? "server" : "file", rows, fill_s, median, p95, pagers, lookup, free_ms);
    } catch (const reg::RegisterError& e) {
        std::fprintf(stderr, "register_bench: %s\n", e.what());
        return 1;
    }
    if (!server)
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(location + suffix);
    return 0;
}
