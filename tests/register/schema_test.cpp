// The two backends' live schemas, read back from a real SQLite file and the
// scratch server after creation and after a migration, column by column.
#include "backends.h"

#include "../support/config_text.h"
#include "../support/scratch_dir.h"
#include "register/pg_register.h"
#include "register/register_sql.h"
#include "register/sqlite_register.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using reg::sql::Dialect;

// The common form to which the declared columns and both live schemas are reduced, so that they
// can be compared with ==.
struct LiveColumn {
    std::string name;
    std::string type;  // the type's first word, upper case
    bool required = false;
    bool operator==(const LiveColumn&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints readable columns when two
// schemas differ.
std::ostream& operator<<(std::ostream& out, const LiveColumn& c) {
    return out << c.name << " " << c.type << (c.required ? " required" : "");
}

using Schema = std::vector<std::pair<std::string, std::vector<LiveColumn>>>;

std::string first_word_upper(std::string text) {
    // Without a space find gives npos and the whole text stays. A type such as "timestamp with
    // time zone" becomes TIMESTAMP, which evens out differences in case and in trailing words.
    text = text.substr(0, text.find(' '));
    // The parameter is unsigned char because toupper is undefined for negative values other than
    // EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// What the table of columns says each dialect's schema holds.
Schema expected(Dialect dialect) {
    Schema schema;
    for (const reg::sql::Table& t : reg::sql::tables()) {
        std::vector<LiveColumn> columns;
        for (const reg::sql::Column& c : t.columns) {
            const std::string constraints = c.constraints;
            // A row_id column counts as required whatever its constraints say, and so does a
            // primary key without NOT NULL. The live readers must use the same meaning, or equal
            // schemas would compare as different.
            const bool required = c.type == reg::sql::Type::row_id ||
                                  constraints.find("NOT NULL") != std::string::npos ||
                                  constraints.find("PRIMARY KEY") != std::string::npos;
            columns.push_back({c.name, first_word_upper(reg::sql::type_name(c.type, dialect)), required});
        }
        schema.emplace_back(t.name, columns);
    }
    return schema;
}

Schema sqlite_schema(const std::string& path) {
    sqlite3* db = nullptr;
    // Opened read-only, so looking at the schema can neither create a missing file nor change it.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    Schema schema;
    // Goes by the declared list of tables. One that is missing from the file still gets an entry,
    // with no columns, and so shows up as a difference.
    for (const reg::sql::Table& t : reg::sql::tables()) {
        std::vector<LiveColumn> columns;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1) ORDER BY cid",
                           -1, &stmt, nullptr);
        // SQLITE_STATIC means SQLite does not copy the name, so it has to stay valid until the
        // statement is finalized.
        sqlite3_bind_text(stmt, 1, t.name, -1, SQLITE_STATIC);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            columns.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                               first_word_upper(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))),
                               sqlite3_column_int(stmt, 2) != 0 || sqlite3_column_int(stmt, 3) != 0});
        // Finalized before the close below, which would otherwise return SQLITE_BUSY and leave the
        // connection open.
        sqlite3_finalize(stmt);
        schema.emplace_back(t.name, columns);
    }
    sqlite3_close(db);
    return schema;
}

Schema pg_schema(const std::string& location) {
    PGconn* conn = PQconnectdb(location.c_str());
    Schema schema;
    for (const reg::sql::Table& t : reg::sql::tables()) {
        const char* params[] = {t.name};
        // current_schema() confines the search to the schema that the connection string selects,
        // so tables of the same name elsewhere on the server do not mix in.
        PGresult* r =
            PQexecParams(conn,
                         "SELECT column_name, data_type, is_nullable FROM information_schema.columns "
                         "WHERE table_schema = current_schema() AND table_name = $1 "
                         "ORDER BY ordinal_position",
                         1, nullptr, params, nullptr, nullptr, 0);
        std::vector<LiveColumn> columns;
        columns.reserve(static_cast<std::size_t>(PQntuples(r)));
        for (int i = 0; i < PQntuples(r); ++i)
            columns.push_back({PQgetvalue(r, i, 0), first_word_upper(PQgetvalue(r, i, 1)),
                               std::string(PQgetvalue(r, i, 2)) == "NO"});
        // The strings from PQgetvalue belong to the result, so it is cleared only after they have
        // been copied into columns.
        PQclear(r);
        schema.emplace_back(t.name, columns);
    }
    PQfinish(conn);
    return schema;
}

void sqlite_sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Without the CREATE flag a wrong path fails here instead of giving a new, empty database.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

void pg_sql(const std::string& location, const std::string& sql) {
    PGconn* conn = PQconnectdb(location.c_str());
    // PQexec accepts several statements at once, stops at the first that fails and returns the
    // last result, so one status check covers the whole text.
    PGresult* r = PQexec(conn, sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(conn);
}

// Turns a register back into one of the first version, as an older program
// left it.
std::string to_first_version() { return register_test::downgrade_sql(1); }

// The same columns, in the same order, equally required, in both dialects.
void expect_same_shape(const Schema& file, const Schema& server) {
    // The sizes are asserted before any indexing, here and for each table. Types are left out of
    // the comparison, as the dialects name them differently; expected checks them for each
    // dialect.
    ASSERT_EQ(file.size(), server.size());
    for (std::size_t t = 0; t < file.size(); ++t) {
        SCOPED_TRACE(file[t].first);
        ASSERT_EQ(file[t].second.size(), server[t].second.size());
        for (std::size_t c = 0; c < file[t].second.size(); ++c) {
            EXPECT_EQ(file[t].second[c].name, server[t].second[c].name);
            EXPECT_EQ(file[t].second[c].required, server[t].second[c].required) << file[t].second[c].name;
        }
    }
}

TEST(RegisterSchema, BothBackendsHoldTheTableOfColumnsAfterCreationAndAfterMigration) {
    // Both backends are compared with each other, so without a server the whole test is skipped,
    // the file's half included.
    if (register_test::pg_admin_conninfo().empty()) GTEST_SKIP() << "no scratch server in this run";
    test_support::ScratchDir dir("register_schema");
    ASSERT_TRUE(dir.ok());
    std::random_device random;
    // A random suffix keeps runs that share the scratch server out of each other's schema.
    const std::string schema_name = "register_schema_" + std::to_string(random());
    pg_sql(register_test::pg_admin_conninfo(), "CREATE SCHEMA " + schema_name);
    const std::string location = register_test::pg_location(schema_name);
    const std::string file = dir.path() + "/pagers.db";

    // The first pass finds nothing and creates both registers, then turns them back into the first
    // version at its end. The second pass opens those and so checks the migration against the same
    // expectations.
    for (const char* when : {"created", "migrated from the first version"}) {
        SCOPED_TRACE(when);
        // Opening alone creates or migrates the schema. The returned registers are dropped at
        // once, so both are closed before their schemas are read.
        reg::open_sqlite_register(file);
        reg::open_pg_register(location);
        const Schema on_file = sqlite_schema(file), on_server = pg_schema(location);
        EXPECT_EQ(on_file, expected(Dialect::sqlite));
        EXPECT_EQ(on_server, expected(Dialect::postgresql));
        expect_same_shape(on_file, on_server);
        sqlite_sql(file, to_first_version());
        pg_sql(location, to_first_version());
    }
}

// Every byte of the register file and its journal files.
std::string file_bytes(const std::string& path) {
    std::string all;
    // The rollback journal is included too, as old page contents can be left in it. The parts need
    // no labels here, since the result is only searched for a text.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::ifstream in(path + suffix, std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
}

TEST(RegisterSchema, AnOlderRegistersPasswordsAreTakenOutWhenItIsMigrated) {
    if (register_test::pg_admin_conninfo().empty()) GTEST_SKIP() << "no scratch server in this run";
    test_support::ScratchDir dir("register_schema");
    ASSERT_TRUE(dir.ok());
    std::random_device random;
    const std::string schema_name = "register_secret_" + std::to_string(random());
    pg_sql(register_test::pg_admin_conninfo(), "CREATE SCHEMA " + schema_name);
    const std::string location = register_test::pg_location(schema_name);
    const std::string file = dir.path() + "/pagers.db";
    const std::string secret = test_support::config_with_password("Qz7#");

    std::int64_t rows[2] = {};
    {
        auto on_file = reg::open_sqlite_register(file);
        auto on_server = reg::open_pg_register(location);
        for (int n = 0; n < 2; ++n) {
            reg::Record r = register_test::programmed(5000 + 8u * n, true, 0, false, "", 0);
            // Stored without a password at first, because the register would blank it on the way
            // in; the password is planted afterwards with plain SQL.
            r.config = test_support::config_with_password("");
            on_file->record(r);
            r.uid.clear();
            on_server->record(r);
            // Each id comes from the server but is used for both registers. That works because
            // both start empty and receive the same two records in the same order.
            rows[n] = r.row;
        }
    }
    // As an older program stored them: the first row with its password.
    sqlite_sql(file, register_test::downgrade_sql(2) + "; UPDATE records SET config = '" + secret +
                         "' WHERE id = " + std::to_string(rows[0]));
    // The server keeps config as bytes, so the text goes through convert_to. It is pasted between
    // single quotes and must not contain one itself.
    pg_sql(location, register_test::downgrade_sql(2) + "; UPDATE records SET config = convert_to('" + secret +
                         "', 'UTF8') WHERE id = " + std::to_string(rows[0]));
    // Shows that the password can be found in the raw file before the migration; without this the
    // final search could pass for the wrong reason.
    ASSERT_NE(file_bytes(file).find("Qz7#"), std::string::npos);

    // Opening the registers runs the migration, which has to blank the stored password and note
    // that there was one.
    std::unique_ptr<reg::PagerRegister> registers[] = {reg::open_sqlite_register(file),
                                                       reg::open_pg_register(location)};
    for (const auto& r : registers) {
        SCOPED_TRACE(r->location());
        for (int n = 0; n < 2; ++n) {
            const auto row = r->find(rows[n]);
            ASSERT_TRUE(row.has_value());
            EXPECT_EQ(row->config, test_support::config_with_password(""));
            // Only the first row was given a password, so the flag must come from the stored
            // config and not be set for each migrated row.
            EXPECT_EQ(row->password_set, n == 0);
        }
    }
    // Both registers are closed before the bytes are read, so the file is seen as a finished
    // program leaves it.
    for (auto& r : registers) r.reset();
    // Reading the column back is not enough: SQLite can leave overwritten text in free pages or
    // journals, so the raw bytes are searched.
    EXPECT_EQ(file_bytes(file).find("Qz7#"), std::string::npos) << "no trace left in the file";
}

}  // namespace
