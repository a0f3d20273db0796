/*
 * Supplies the shared register cases with an SQLite and a PostgreSQL backend, each able to open an
 * empty register and then connect to it again. SQLite finds it again through the file in the
 * scratch folder, PostgreSQL through the schema name kept from the last open, so reopen has to
 * follow open. Without a scratch server the connection text is empty and the PostgreSQL functions
 * return null.
 */
#include "backends.h"

#include "register/pg_register.h"
#include "register/sqlite_register.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <fstream>
#include <random>

namespace register_test {

namespace {

// The scratch server's folder (socket and data), when the test run started one.
std::string cluster_dir() {
    // A missing or empty file leaves dir empty, which the callers take as no server.
    std::ifstream in(PG_CLUSTER_STATE);
    std::string dir;
    std::getline(in, dir);
    return dir;
}

std::string last_schema;

// A fresh register on the server: a schema of its own, first on the search path.
std::string fresh_pg_location() {
    const std::string admin = pg_admin_conninfo();
    if (admin.empty()) return "";
    std::random_device random;
    // The server outlives a single test, so random numbers keep each schema name apart from
    // earlier ones.
    last_schema = "register_test_" + std::to_string(random()) + std::to_string(random());
    PGconn* conn = PQconnectdb(admin.c_str());
    PQclear(PQexec(conn, ("CREATE SCHEMA " + last_schema).c_str()));
    PQfinish(conn);
    return pg_location(last_schema);
}

std::unique_ptr<reg::PagerRegister> open_pg(const std::string& location) {
    if (location.empty()) return nullptr;
    return reg::open_pg_register(location);
}

}  // namespace

std::string pg_admin_conninfo() {
    const std::string dir = cluster_dir();
    return dir.empty() ? "" : "host=" + dir + " port=5432 dbname=postgres user=postgres";
}

std::string pg_location(const std::string& schema) {
    // The search path is set for the connection itself, so tables named without a schema go into
    // this one.
    return pg_admin_conninfo() + " options='-c search_path=" + schema + "'";
}

const std::vector<Backend>& backends() {
    static const std::vector<Backend> all = {
        {"sqlite", [](const std::string& dir) { return reg::open_sqlite_register(dir + "/pagers.db"); },
         [](const std::string& dir) { return reg::open_sqlite_register(dir + "/pagers.db"); }},
        {"postgresql", [](const std::string&) { return open_pg(fresh_pg_location()); },
         [](const std::string&) { return open_pg(last_schema.empty() ? "" : pg_location(last_schema)); }},
    };
    return all;
}

// Fields that are not parameters are fixed, so two records differ only in addresses, advance
// marks, batch and pager number.
reg::Record programmed(std::uint32_t first, bool first_advanced, std::uint32_t second, bool second_advanced,
                       const std::string& batch_id, int pager) {
    reg::Record r;
    r.action = reg::Action::program;
    r.program = "wideedit";
    r.model = 97;
    r.port = "/dev/ttyS0";
    r.addresses[0] = {first, -1, first_advanced};
    r.addresses[1] = {second, -1, second_advanced};
    r.config = "4.70 \r\n\r";
    r.batch_id = batch_id;
    r.batch_pager = pager;
    return r;
}

}  // namespace register_test
