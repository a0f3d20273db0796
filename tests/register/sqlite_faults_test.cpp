// A register file that is something else, cannot be written, is locked or
// full, or whose writer is killed mid-recording.
#include "backends.h"

#include "../support/scratch_dir.h"
#include "register/register_schema.h"
#include "register/register_sql.h"
#include "register/sqlite_register.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using reg::RegisterError;
using register_test::programmed;
using Fault = reg::RegisterError::Fault;

// Opens `path` and records one pager; the fault and message it gives.
struct Outcome {
    // A default-made Outcome means success; fault and message carry meaning when failed is true.
    bool failed = false;
    Fault fault = Fault::other;
    std::string message;
};

// The register closes again before this returns, so a later step can change the file from outside.
// A RegisterError becomes data to compare; an exception of another type passes through to the
// caller.
Outcome open_and_record(const std::string& path, int busy_ms = reg::default_busy_ms) {
    try {
        auto r = reg::open_sqlite_register(path, busy_ms);
        reg::Record pager = programmed(5000, false, 0, false, "", 0);
        r->claim(pager, false);
        return {};
    } catch (const RegisterError& e) {
        return {true, e.fault(), e.what()};
    }
}

// Runs `work` in a child process and returns its exit status (for what needs
// another user or a file size limit).
template <typename Work>
int in_child(Work work) {
    // The child works on a copy of the memory, so whatever it sets or asserts is lost to the
    // parent; the exit status is the one thing that comes back.
    const pid_t pid = ::fork();
    // _exit skips the exit handlers and stream buffers copied from the parent, so the child does
    // not run the test program's own ending a second time.
    if (pid == 0) ::_exit(work());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus its number, for example 137 for SIGKILL (9), so a
    // crash cannot pass for the 0 of success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void write_file(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is in the file on
    // return. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
}

// A SQLite query on the file, with no register code in between.
std::string sqlite_answer(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string answer;
    // Read-only, so a check cannot create a missing file. If opening, preparing or stepping fails,
    // the answer stays empty and matches neither "ok" nor a count.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Finalizing a null statement does nothing, so this also serves a query that failed to
        // prepare.
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands out a handle even when opening fails, so the close stands outside the
    // check.
    sqlite3_close(db);
    return answer;
}

class SqliteFaults : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without its folder.
    void SetUp() override { ASSERT_TRUE(dir.ok()); }
    std::string file(const char* name) const { return dir.path() + "/" + name; }
    test_support::ScratchDir dir{"register_faults"};
};

TEST_F(SqliteFaults, WhatIsNoRegisterSaysSo) {
    // The make functions are plain pointers, so their lambdas cannot capture; the path reaches
    // them as an argument. The message is compared by its end because the path stands earlier in
    // it.
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        Fault fault;
        const char* message_end;
    };
    const Case cases[] = {
        {"a text file", [](const std::string& p) { write_file(p, "4.70 \r\n0001234 0000000\r\n-1"); },
         Fault::not_register, " is not a pager register."},
        {"another program's database",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE customers (name TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         Fault::not_register, " is not a pager register."},
        {"a directory", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, Fault::cannot_open,
         " cannot be opened: Is a directory."},
        {"in a folder that does not exist", [](const std::string&) {}, Fault::cannot_open,
         " cannot be opened: No such file or directory."},
        {"a register of a newer program",
         [](const std::string& p) {
             // The returned register is dropped at once, which closes it before the plain
             // connection below changes its version.
             reg::open_sqlite_register(p);
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // The message must quote this very number, as the expected "(schema 99)" shows.
             sqlite3_exec(db, "UPDATE register_schema SET version = 99", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         Fault::newer, " was made by a newer version of the program (schema 99)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no case finds the file that the one before it made.
        test_support::ScratchDir own("register_fault");
        // The case is picked out by its name: renaming it in the table without changing it here
        // would test an ordinary new file instead.
        const std::string path = std::string(c.name) == "in a folder that does not exist"
                                     ? own.path() + "/missing/pagers.db"
                                     : own.path() + "/pagers.db";
        c.make(path);
        const Outcome got = open_and_record(path);
        // Nothing below means anything without a failure; this also ends the test, leaving out the
        // remaining cases.
        ASSERT_TRUE(got.failed);
        EXPECT_EQ(got.fault, c.fault);
        EXPECT_TRUE(got.message.ends_with(c.message_end)) << got.message;
        EXPECT_NE(got.message.find(path), std::string::npos) << got.message;
    }
}

TEST_F(SqliteFaults, ARegisterOfTheFirstVersionIsMigratedAndKeepsItsRows) {
    test_support::ScratchDir own("register_migrate");
    const std::string path = own.path() + "/pagers.db";
    {
        // The block closes the register before a plain connection rewrites its schema.
        auto reg = reg::open_sqlite_register(path);
        reg::Record r = register_test::programmed(4000, true, 0, false, "B1", 1);
        ASSERT_TRUE(reg->claim(r, false).empty());
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, register_test::downgrade_sql(1).c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto reg = reg::open_sqlite_register(path);
    EXPECT_EQ(reg->list({}).size(), 1u);
    // The kept row holds 4000, so the next free code 8 further on is 4008. Once that is reserved,
    // the next one offered is 4016, which shows that reservations count in the migrated file as
    // well.
    EXPECT_EQ(reg->reserve_next_free(1, 8, 4000, reg::reservation_seconds), 4008u);
    EXPECT_EQ(reg->next_free(1, 8, 4000), 4016u);
}

TEST_F(SqliteFaults, AnEmptyFileBecomesARegister) {
    write_file(file("pagers.db"), "");
    EXPECT_FALSE(open_and_record(file("pagers.db")).failed);
    // The one row is the pager that open_and_record claimed.
    EXPECT_EQ(sqlite_answer(file("pagers.db"), "SELECT count(*) FROM records"), "1");
}

TEST_F(SqliteFaults, AReadOnlyRegisterSaysSo) {
    const std::string path = file("pagers.db");
    // The register has to exist before the modes are taken away, or the child would meet a missing
    // file instead of a read-only one.
    ASSERT_FALSE(open_and_record(path).failed);
    ::chmod(path.c_str(), 0444);
    ::chmod(dir.path().c_str(), 0555);
    // Root writes through file modes: the check runs as an unprivileged user.
    const int status = in_child([&] {
        // The group goes first: after giving up root, the process could no longer change it. A
        // user who is not root skips both calls and runs the check as is. Status 2 stands for
        // "could not switch", apart from 1 for a wrong result.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
        const Outcome got = open_and_record(path);
        if (!got.failed || got.fault != Fault::read_only) return 1;
        return got.message == "The register " + path + " is read-only." ? 0 : 1;
    });
    ::chmod(dir.path().c_str(), 0755);
    // The folder is writable again by now, also on this way out, since files cannot be removed
    // from a folder without write permission.
    if (status == 2) GTEST_SKIP() << "cannot change to an unprivileged user";
    EXPECT_EQ(status, 0);
}

TEST_F(SqliteFaults, ARegisterLockedBeyondTheWaitSaysSo) {
    const std::string path = file("pagers.db");
    ASSERT_FALSE(open_and_record(path).failed);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // This transaction keeps other writers out until the ROLLBACK, so the claim below runs out of
    // its 200 ms, the "0.2 seconds" of the message.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const Outcome got = open_and_record(path, 200);
    // The lock is released before the assertions, so a fatal one cannot leave the connection open.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(got.failed);
    EXPECT_EQ(got.fault, Fault::locked);
    EXPECT_EQ(got.message, "The register " + path + " is locked by another program (waited 0.2 seconds).");
    EXPECT_FALSE(open_and_record(path, 200).failed);  // free again
}

// Records pagers until the file system (or the file size limit) is full.
int fill_register(const std::string& path) {
    // Returns 0 for the expected fault with its exact message, 1 if nothing stopped the writing, 3
    // for another fault and 4 for another message. The value 2 is left to the caller, which uses
    // it when the limit cannot be set.
    try {
        auto r = reg::open_sqlite_register(path);
        // A bound in case the limit has no effect: 100000 records of 2000 bytes are some 200 MB
        // against 256 KiB.
        for (std::uint32_t n = 0; n < 100000; ++n) {
            reg::Record pager = programmed(8 + n, false, 0, false, "", 0);
            // Large records fill the space quickly: 256 KiB has room for about 131 of these texts.
            pager.config = std::string(2000, 'x');
            r->claim(pager, false);
        }
        return 1;  // never filled
    } catch (const RegisterError& e) {
        if (e.fault() != Fault::full) {
            // Printed because a test failure noted in the child would not reach the parent's
            // results.
            std::fprintf(stderr, "%s\n", e.what());
            return 3;
        }
        return std::string(e.what()) == "The register " + path + " is full: no room left on its file system."
                   ? 0
                   : 4;
    }
}

TEST_F(SqliteFaults, AFullRegisterSaysSoAndKeepsWhatItHad) {
    const std::string path = file("pagers.db");
    const int status = in_child([&] {
        // By default this signal kills a process that writes past its file size limit. Ignored, it
        // lets the write fail with an error that the register can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Set in the child, as an ordinary process cannot raise a lowered hard limit again. It
        // applies to each file by itself.
        const rlimit limit{256 * 1024, 256 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        return fill_register(path);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sqlite_answer(path, "PRAGMA integrity_check"), "ok");
}

TEST_F(SqliteFaults, AFullFileSystemSaysSo) {
    const std::string mount_point = file("small");
    ::mkdir(mount_point.c_str(), 0755);
    // Here the 256k are shared by the database and its journals, and it is the file system that
    // runs out. Mounting needs privileges, hence the skip.
    if (::mount("register-test", mount_point.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no permission to mount a small file system";
    const std::string path = mount_point + "/pagers.db";
    const int status = in_child([&] { return fill_register(path); });
    // Asked before the unmount, which takes the file away with its tmpfs.
    const std::string integrity = sqlite_answer(path, "PRAGMA integrity_check");
    ::umount(mount_point.c_str());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(integrity, "ok");
}

TEST_F(SqliteFaults, KilledMidRecordingLeavesAConsistentRegister) {
    const std::string path = file("pagers.db");
    // The tables exist before the first writer starts, so the queries below have something to read
    // however early the kill comes.
    ASSERT_FALSE(open_and_record(path).failed);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const pid_t writer = ::fork();
        if (writer == 0) {
            try {
                auto r = reg::open_sqlite_register(path);
                // No end of its own: the loop runs until the kill, or until an exception leads to
                // the exit below.
                for (std::uint32_t n = 0;; ++n) {
                    reg::Record pager = programmed(10000 + n, true, 0, false, "K", static_cast<int>(n));
                    r->claim(pager, true);
                    r->finish(pager.row, {{{"System Data", 1}}, "passed", ""});
                }
            } catch (...) {}
            ::_exit(1);
        }
        // The waits are 50, 87, 124, 161 and 198 ms, so the kills fall at different points of the
        // recording.
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + 37 * round));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);

        // The writer has been waited for, so its locks are gone and the file is as the kill left
        // it.
        EXPECT_EQ(sqlite_answer(path, "PRAGMA integrity_check"), "ok");
        // Counts the records without exactly six address rows. A record stored with part of its
        // addresses would make this more than 0.
        EXPECT_EQ(sqlite_answer(
                      path, "SELECT count(*) FROM records r WHERE (SELECT count(*) FROM record_addresses a "
                            "WHERE a.record_id = r.id) != 6"),
                  "0");
        // Counts the held rows whose record does not exist, as a half-stored claim could leave
        // behind.
        EXPECT_EQ(sqlite_answer(path, "SELECT count(*) FROM held h WHERE NOT EXISTS (SELECT 1 FROM records r "
                                      "WHERE r.id = h.record_id)"),
                  "0");
        // The register must also take a new record after the kill, without any repair step in
        // between.
        EXPECT_FALSE(open_and_record(path).failed);
    }
}

TEST_F(SqliteFaults, TwoProcessesClaimingTheSameCodesGetEachOnce) {
    const std::string path = file("pagers.db");
    ASSERT_FALSE(open_and_record(path).failed);
    constexpr int pagers = 40;
    pid_t children[2];
    // By reference, so the process ids land in the array for the waiting below. Both ways through
    // the child end in _exit; otherwise it would go on with the loop and fork children of its own.
    for (pid_t& child : children) {
        child = ::fork();
        if (child == 0) {
            try {
                auto r = reg::open_sqlite_register(path);
                for (int n = 0; n < pagers; ++n) {
                    // Both children ask for the same 40 codes, 20000, 20008 and so on up to 20312,
                    // each under its own process id.
                    reg::Record pager =
                        programmed(20000 + 8u * n, true, 0, false, std::to_string(::getpid()), n);
                    // The result is not looked at, since for each code one of the two must come
                    // second. An exception, such as a lock held too long, does count and gives
                    // exit status 1.
                    r->claim(pager, false);
                }
                ::_exit(0);
            } catch (...) {
                ::_exit(1);
            }
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto r = reg::open_sqlite_register(path);
    std::set<std::uint32_t> seen;
    for (const reg::Record& row : r->list({})) {
        // Leaves out the pager recorded at the start, which has no batch and was not contested.
        if (row.batch_id.empty()) continue;
        // The insert reports false for a code already seen, which means that two rows hold it.
        EXPECT_TRUE(seen.insert(row.addresses[0].cap_code).second) << row.addresses[0].cap_code;
    }
    // 40 codes rather than 80 rows: none was given twice, and none was lost between the two.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(pagers));
}

TEST_F(SqliteFaults, EightProgramsOpeningANewRegisterAtOnceAllSucceed) {
    int round = 0;
    // Each call of the lambda gives a new name, pagers.db1, then pagers.db2, so the openings it
    // serves start without a file.
    const auto failures =
        register_test::first_opens_at_once([&] { return file("pagers.db") + std::to_string(++round); }, 8, 5);
    // The text after the check is evaluated on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures.front();
}

mode_t mode_of(const std::string& path) {
    struct stat st {};
    // The mask drops the file type and keeps the permission bits. A file that is not there gives
    // 0, which matches neither mode expected below.
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(SqliteFaults, ANewRegisterAndItsJournalsAreTheOwnersOnlyAndAnOldOneKeepsItsMode) {
    // Under this umask a file asked for with 0666 comes out as 0644, so a result of 0600 cannot be
    // the umask's doing.
    const mode_t umask_before = ::umask(022);
    const std::string path = file("pagers.db");
    auto r = reg::open_sqlite_register(path);
    reg::Record pager = programmed(5000, false, 0, false, "", 0);
    r->claim(pager, false);
    // The register stays open during these checks, because SQLite normally removes the -wal and
    // -shm files when the last connection closes.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        EXPECT_EQ(mode_of(path + suffix), 0600u);
    }
    r.reset();

    const std::string old = file("old.db");
    ASSERT_FALSE(open_and_record(old).failed);
    ::chmod(old.c_str(), 0640);  // as its owner left it
    // Opening and recording once more is what could have reset the mode.
    ASSERT_FALSE(open_and_record(old).failed);
    EXPECT_EQ(mode_of(old), 0640u);
    ::umask(umask_before);
}

TEST_F(SqliteFaults, ALinkIsFollowedOnlyToAnExistingRegisterOfTheSameUser) {
    const std::string real = file("real.db");
    ASSERT_FALSE(open_and_record(real).failed);
    const std::string empty = file("empty");
    write_file(empty, "");
    const std::string text = file("notes.txt");
    write_file(text, "not a register");
    const std::string foreign = file("foreign.db");
    ASSERT_FALSE(open_and_record(foreign).failed);
    // Giving a file away needs privileges. Where that fails, the file still belongs to this user
    // and the last case below expects it to open.
    const bool other_user = ::chown(foreign.c_str(), 65534, 65534) == 0;

    struct Case {
        const char* name;
        std::string target;
        bool opens;
        const char* says;
    };
    const Case cases[] = {
        {"an existing register", real, true, ""},
        {"an empty file", empty, false, "is a symbolic link to something that is no register"},
        {"nothing", file("elsewhere.db"), false, "is a symbolic link to nothing"},
        {"a file that is no register", text, false, "is not a pager register."},
        {"another user's register", foreign, !other_user, "is a symbolic link to a file of another user"},
    };
    // Numbers the links link1.db, link2.db and so on, as symlink fails on a name already in use.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = file("link") + std::to_string(++n) + ".db";
        ASSERT_EQ(::symlink(c.target.c_str(), link.c_str()), 0);
        const Outcome got = open_and_record(link);
        EXPECT_EQ(!got.failed, c.opens) << got.message;
        if (!c.opens) {
            EXPECT_NE(got.message.find(c.says), std::string::npos) << got.message;
        }
    }
    // The same empty file opened by its own name would have become a register; through a link it
    // must stay at 0 bytes.
    EXPECT_EQ(std::filesystem::file_size(empty), 0u) << "left as it was";
    // An ordinary open that may create files would follow the dangling link and make its target.
    EXPECT_FALSE(std::filesystem::exists(file("elsewhere.db"))) << "nothing made where the link points";
}

TEST_F(SqliteFaults, AnImportOfAFileWithAViewThatNeverEndsGivesUpInTime) {
    const std::string path = file("crafted.db");
    // Starts from a real register, so all but the records table is as an import expects it.
    ASSERT_FALSE(open_and_record(path).failed);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string columns = "i AS id";  // every column of the rows, the uid made unique
    // Index 1 has to be the description of the records table, since the view built from it takes
    // that table's place.
    for (const reg::sql::Column& c : reg::sql::tables()[1].columns) {
        const std::string name = c.name;
        if (name == "id") continue;
        const bool number = c.type != reg::sql::Type::text && c.type != reg::sql::Type::bytes;
        // For example, uid becomes 'u' || i AS uid, giving u1, u2 and so on; a number column
        // becomes 1 and a text or bytes column 'x'.
        columns += ", " + std::string(name == "uid" ? "'u' || i" : number ? "1" : "'x'") + " AS " + name;
    }
    // The recursion has no end condition: i runs 1, 2, 3 and on, and each step yields one more
    // valid-looking row, so only a time limit can stop the reading.
    const std::string endless = "DROP TABLE records; CREATE VIEW records AS WITH RECURSIVE n(i) AS (SELECT 1 "
                                "UNION ALL SELECT i + 1 FROM n) SELECT " +
                                columns + " FROM n";
    ASSERT_EQ(sqlite3_exec(db, endless.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    auto target = reg::open_sqlite_register(file("target.db"));
    try {
        // The 1 is the time limit that the message repeats in seconds. The copy is a temporary
        // that lives until the end of the statement, so through the whole import.
        reg::import_register(*reg::open_sqlite_copy(path, 1), *target);
        ADD_FAILURE() << "an endless view was read to its end";
    } catch (const RegisterError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The register " + path + " was not read whole within 1 seconds; nothing more is read.");
    }
}

}  // namespace
