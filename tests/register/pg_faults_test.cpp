// The register on the server: what only a server can do wrong, and several
// workstations drawing cap codes from one pool at once.
#include "backends.h"

#include "../support/scratch_dir.h"
#include "register/pg_register.h"
#include "register/register_location.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <set>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using register_test::pg_admin_conninfo;
using register_test::pg_location;
using register_test::programmed;
using Fault = reg::RegisterError::Fault;

// Runs `sql` as the server's superuser.
void admin(const std::string& sql) {
    PGconn* conn = PQconnectdb(pg_admin_conninfo().c_str());
    PQclear(PQexec(conn, sql.c_str()));
    PQfinish(conn);
}

std::string new_schema() {
    std::random_device random;
    const std::string schema = "register_pg_" + std::to_string(random());
    admin("CREATE SCHEMA " + schema);
    return schema;
}

struct Opened {
    bool failed = false;
    Fault fault = Fault::other;
    std::string message;
};

template <typename Open>
Opened attempt(Open open) {
    try {
        open();
        return {};
    } catch (const reg::RegisterError& e) {
        return {true, e.fault(), e.what()};
    }
}

Opened open(const std::string& location) {
    return attempt([&] { reg::open_pg_register(location); });
}

class PgRegister : public ::testing::Test {
protected:
    void SetUp() override {
        if (pg_admin_conninfo().empty()) GTEST_SKIP() << "no scratch server in this run";
    }
};

TEST_F(PgRegister, FaultsOfTheServerSayWhatWentWrong) {
    test_support::ScratchDir nowhere("register_pg");
    const std::string reader_schema = new_schema();
    admin("CREATE ROLE register_reader LOGIN");
    admin("GRANT USAGE ON SCHEMA " + reader_schema + " TO register_reader");
    admin("REVOKE CREATE ON SCHEMA public FROM PUBLIC");
    struct Case {
        const char* name;
        std::string location;
        Fault fault;
        const char* says;
    };
    const Case cases[] = {
        {"no server there", "host=" + nowhere.path() + " dbname=postgres", Fault::cannot_open,
         " cannot be reached: "},
        {"a password in the location", "postgresql://postgres:secret@localhost/postgres", Fault::cannot_open,
         "give it in ~/.pgpass or PGPASSFILE, not in the location."},
        {"a login the server refuses", pg_admin_conninfo() + " user=nobody_here", Fault::cannot_open,
         " refused the connection: "},
        {"no schema and no right to create it",
         pg_admin_conninfo() + " user=register_reader options='-c search_path=" + reader_schema + "'",
         Fault::not_register, " has no register schema and no right to create it: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Opened got = open(c.location);
        ASSERT_TRUE(got.failed);
        EXPECT_EQ(got.fault, c.fault);
        EXPECT_NE(got.message.find(c.says), std::string::npos) << got.message;
        EXPECT_EQ(got.message.find("secret"), std::string::npos) << "no password in a message";
    }
}

TEST_F(PgRegister, TheLocationChoosesTheBackend) {
    const std::string schema = new_schema();
    std::string uri = "postgresql:///postgres?host=" + pg_admin_conninfo().substr(5);
    uri = uri.substr(0, uri.find(' ')) + "&user=postgres&options=-c%20search_path%3D" + schema;
    std::uint32_t code = 6000;
    for (const std::string& location : {pg_location(schema), uri}) {
        SCOPED_TRACE(location);
        auto r = reg::open_register(location);
        reg::Record pager = programmed(code += 8, true, 0, false, "", 0);
        EXPECT_TRUE(r->claim(pager, false).empty());
    }
    auto check = reg::open_pg_register(pg_location(schema));
    EXPECT_EQ(check->held_between(0, 3000000), (std::vector<std::uint32_t>{6008, 6016}))
        << "both on the server";

    test_support::ScratchDir files("register_location");
    reg::open_register(files.path() + "/host=here.db");  // a file whose name merely holds a '='
    EXPECT_TRUE(std::filesystem::exists(files.path() + "/host=here.db"));
}

TEST_F(PgRegister, AConnectionThatDropsIsMadeAgainAndNothingIsRecordedTwice) {
    const std::string schema = new_schema();
    const std::string name = "register_drop_" + schema;
    auto r = reg::open_pg_register(pg_location(schema) + " application_name=" + name);
    reg::Record first = programmed(5000, true, 0, false, "B", 1);
    ASSERT_TRUE(r->claim(first, false).empty());
    admin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" + name + "'");

    reg::Record second = programmed(5008, true, 0, false, "B", 2);
    EXPECT_TRUE(r->claim(second, false).empty()) << "recorded on a new connection";
    reg::Record again = first;  // a retry of a row that was committed
    EXPECT_TRUE(r->claim(again, false).empty());
    EXPECT_EQ(again.row, first.row);
    EXPECT_EQ(r->list({}).size(), 2u);
}

// `workstations` processes, each a batch of `pagers` from the same start
// with step 8: every cap code goes to exactly one pager.
void batches_at_once(int workstations, int pagers) {
    const std::string location = pg_location(new_schema());
    reg::open_pg_register(location);  // the schema, before the race
    std::vector<pid_t> children;
    for (int w = 0; w < workstations; ++w) {
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                auto r = reg::open_pg_register(location);
                for (int n = 0; n < pagers; ++n) {
                    reg::Record pager =
                        programmed(40000 + 8u * n, true, 900, false, "W" + std::to_string(w), n + 1);
                    r->claim(pager, false);
                }
                ::_exit(0);
            } catch (...) {
                ::_exit(1);
            }
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto r = reg::open_pg_register(location);
    std::set<std::uint32_t> seen;
    for (const reg::Record& row : r->list({}))
        EXPECT_TRUE(seen.insert(row.addresses[0].cap_code).second) << row.addresses[0].cap_code << " twice";
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(pagers));
    EXPECT_EQ(r->held_between(0, 3000000).size(), static_cast<std::size_t>(pagers));
}

TEST_F(PgRegister, TwoAndThenEightWorkstationsFromTheSameStartGiveEachCapCodeOnce) {
    batches_at_once(2, 30);
    batches_at_once(8, 30);
}

TEST_F(PgRegister, ARegisterOfTheFirstVersionIsMigratedAndKeepsItsRows) {
    const std::string schema = new_schema();
    {
        auto reg = reg::open_pg_register(pg_location(schema));
        reg::Record r = programmed(4000, true, 0, false, "B1", 1);
        ASSERT_TRUE(reg->claim(r, false).empty());
    }
    admin(register_test::downgrade_sql(1, schema + "."));
    auto reg = reg::open_pg_register(pg_location(schema));
    EXPECT_EQ(reg->list({}).size(), 1u);
    EXPECT_EQ(reg->reserve_next_free(1, 8, 4000, reg::reservation_seconds), 4008u);
    EXPECT_EQ(reg->next_free(1, 8, 4000), 4016u);
}

TEST_F(PgRegister, AnAnswerThatIsNoNumberIsAFaultOfTheRegister) {
    const std::string schema = new_schema();
    reg::open_pg_register(pg_location(schema));
    admin("ALTER TABLE " + schema + ".register_schema ALTER COLUMN version TYPE TEXT; UPDATE " + schema +
          ".register_schema SET version = 'two'");
    const Opened got = open(pg_location(schema));
    ASSERT_TRUE(got.failed);
    EXPECT_NE(got.message.find("\"two\" where a number belongs"), std::string::npos) << got.message;
}

// A socket that takes connections and never answers: a server that hangs.
class SilentServer {
public:
    explicit SilentServer(const std::string& dir) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = dir + "/.s.PGSQL.5432";
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ok_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
              ::listen(fd_, 4) == 0;
    }
    ~SilentServer() { ::close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    bool ok() const { return ok_; }

private:
    int fd_;
    bool ok_ = false;
};

TEST_F(PgRegister, AConnectionIsNamedAndAServerThatNeverAnswersIsGivenUp) {
    const std::string schema = new_schema();
    char* const program = program_invocation_short_name;
    std::string name = "pager_" + schema;  // a program's name no other test shares
    program_invocation_short_name = name.data();
    auto r = reg::open_pg_register(pg_location(schema));
    program_invocation_short_name = program;
    PGconn* conn = PQconnectdb(pg_admin_conninfo().c_str());
    PGresult* named = PQexec(
        conn, ("SELECT count(*) FROM pg_stat_activity WHERE application_name = '" + name + "'").c_str());
    EXPECT_EQ(std::string(PQgetvalue(named, 0, 0)), "1")
        << "the program's name in the server's activity list";
    PQclear(named);
    PQfinish(conn);

    test_support::ScratchDir dir("register_silent");
    SilentServer silent(dir.path());
    ASSERT_TRUE(silent.ok());
    const Opened got = attempt([&] { reg::open_pg_register("host=" + dir.path() + " dbname=postgres", 1); });
    ASSERT_TRUE(got.failed);
    EXPECT_EQ(got.fault, Fault::cannot_open);
    EXPECT_NE(got.message.find("timeout"), std::string::npos) << got.message;
}

TEST_F(PgRegister, EightWorkstationsOpeningAnEmptyDatabaseAtOnceAllSucceed) {
    const auto failures = register_test::first_opens_at_once([] { return pg_location(new_schema()); }, 8, 5);
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures.front();
}

TEST_F(PgRegister, ALocationIsAServerWhenLibpqReadsItAndNeverAFileWhenItLooksLikeOne) {
    const std::string schema = new_schema();
    const std::string server = "sslmode=disable " + pg_location(schema);
    {
        auto r = reg::open_register(server);
        reg::Record pager = programmed(7000, true, 0, false, "", 0);
        EXPECT_TRUE(r->claim(pager, false).empty());
    }
    EXPECT_EQ(reg::open_pg_register(pg_location(schema))->held_between(0, 3000000),
              (std::vector<std::uint32_t>{7000}))
        << "on the server, whatever the first key";
    EXPECT_FALSE(std::filesystem::exists(server));

    const char* const malformed[] = {
        "host=srv dbname=pagers password='secret",     // an unterminated quote
        "postgresql://clerk@srv/pagers?bogus=secret",  // a parameter libpq does not know
        "dbname=pagers passwd=secret",                 // nor a key
        "dbname=pagers password=se cret",              // a value cut in two
        "password=secret host=srv dbname=pagers",      // read, and holds a password
    };
    for (const char* location : malformed) {
        SCOPED_TRACE(location);
        const Opened got = attempt([&] { reg::open_register(location); });
        ASSERT_TRUE(got.failed);
        EXPECT_EQ(got.fault, Fault::cannot_open);
        EXPECT_EQ(got.message.find("cret"), std::string::npos) << got.message;
        EXPECT_FALSE(std::filesystem::exists(location)) << "never created as a file";
    }
}

}  // namespace
