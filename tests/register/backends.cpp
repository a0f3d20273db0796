#include "backends.h"

#include "register/pg_register.h"
#include "register/register_location.h"
#include "register/sqlite_register.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <fstream>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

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

std::vector<std::string> first_opens_at_once(const std::function<std::string()>& fresh_location, int openers,
                                             int rounds) {
    std::vector<std::string> failures;
    for (int round = 0; round < rounds; ++round) {
        const std::string location = fresh_location();
        int start[2], messages[2];
        if (::pipe(start) != 0 || ::pipe(messages) != 0) return {"no pipe"};
        std::vector<pid_t> children;
        for (int n = 0; n < openers; ++n) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(start[1]);
                char go = 0;
                (void)!::read(start[0], &go, 1);  // the parent closes its end: all go at once
                try {
                    reg::open_register(location);
                    ::_exit(0);
                } catch (const std::exception& e) {
                    const std::string line = std::string(e.what()) + "\n";
                    (void)!::write(messages[1], line.data(), line.size());
                    ::_exit(1);
                }
            }
            children.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]);
        ::close(messages[1]);
        for (const pid_t child : children) ::waitpid(child, nullptr, 0);
        std::string text;
        char buffer[512];
        for (ssize_t got; (got = ::read(messages[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        ::close(messages[0]);
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            failures.push_back(text.substr(at, end - at));
    }
    return failures;
}

std::string downgrade_sql(int version, const std::string& prefix) {
    std::string sql = "DROP INDEX " + prefix + "records_order_reference; ALTER TABLE " + prefix +
                      "records DROP COLUMN order_reference; ALTER TABLE " + prefix +
                      "records DROP COLUMN order_key; ";
    if (version < 3) sql += "ALTER TABLE " + prefix + "records DROP COLUMN password_set; ";
    if (version < 2) sql += "DROP TABLE " + prefix + "reservations; ";
    return sql + "UPDATE " + prefix + "register_schema SET version = " + std::to_string(version);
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
