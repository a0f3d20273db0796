/*
 * Keeps a pager register in a SQLite file, and can open a private copy of another register file
 * for reading. Opening first settles which file may be used, then checks its application id and
 * schema version, and creates or migrates the tables if needed. The public operations run inside
 * guarded(), which turns SQLite failures into RegisterError, and those that check before they
 * write do both in one immediate transaction. The copy is an ordinary register on a temporary file
 * that reports the source's path and removes its files when destroyed.
 */
#include "register/sqlite_register.h"

#include "config/config_file.h"
#include "image/addresses.h"
#include "platform/files.h"
#include "platform/workstation.h"
#include "register/register_sql.h"
#include "register/sqlite_db.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace reg {

namespace {

using sqlite::Database;
using sqlite::Statement;
using sqlite::Transaction;

const sql::Statements& statements() { return sql::statements(sql::Dialect::sqlite); }

// Text and bytes are both bound as text with an explicit length, so a zero byte inside the value
// does not cut it short. StatementRow::bytes reads them back the same way.
Statement& bind_value(Statement& statement, int index, const sql::Value& value) {
    using Kind = sql::Value::Kind;
    if (value.kind == Kind::null) return statement.bind_null(index);
    if (value.kind == Kind::integer) return statement.bind(index, value.number);
    return statement.bind(index, value.text);
}

// The current row of a statement, for the common row reader.
class StatementRow : public sql::Row {
public:
    // Borrows the statement and reads whatever row it stands on, so it must be used before the
    // next step() or reset().
    explicit StatementRow(const Statement& s) : s_(s) {}
    bool is_null(int column) const override { return s_.is_null(column); }
    std::int64_t integer(int column) const override { return s_.integer(column); }
    std::string text(int column) const override { return s_.text(column); }
    std::string bytes(int column) const override { return s_.text(column); }

private:
    const Statement& s_;
};

// SQLite reports a write cut short by the file size limit as a plain I/O
// error and may lose its errno on the way out; the file system then tells.
bool no_room_left(const std::string& path) {
    // Room below 64 KiB counts as none. With 4096-byte fragments, 10 available blocks are 40960
    // bytes, less than 65536, and the answer is true.
    constexpr std::uintmax_t margin = 64 * 1024;
    const std::filesystem::path file(path);
    struct statvfs fs {};
    // A bare file name has no parent path, so the current folder's file system is asked instead.
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
    if (::statvfs(folder.c_str(), &fs) == 0 && std::uintmax_t{fs.f_bavail} * fs.f_frsize < margin)
        return true;
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    std::uintmax_t largest = 0;
    // The size limit applies to each file separately, so the largest of the database, its log and
    // its journal is compared, not their sum. A file that is missing gives an error code and is
    // passed over.
    for (const char* suffix : {"", "-wal", "-journal"}) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path + suffix, ec);
        if (!ec) largest = std::max(largest, size);
    }
    // With a limit of 1000000 bytes, a largest file of 950000 gives 1015536 and counts as full,
    // while one of 900000 gives 965536 and does not.
    return largest + margin > limit.rlim_cur;
}

bool file_full(const sqlite::Failure& f, const std::string& path) {
    if (f.code == SQLITE_FULL) return true;
    // Only an I/O error may hide a lack of room. The errno is tried first, for a full disk, the
    // file size limit or a quota, and the file system is measured only when the errno does not
    // tell.
    if (f.code != SQLITE_IOERR) return false;
    if (f.system_errno == ENOSPC || f.system_errno == EFBIG || f.system_errno == EDQUOT) return true;
    return no_room_left(path);
}

std::string seconds(int ms) {
    char text[32];
    // Whole seconds are written without a fraction: 3000 gives "3" and 2500 gives "2.5".
    if (ms % 1000 == 0)
        std::snprintf(text, sizeof text, "%d", ms / 1000);
    else
        std::snprintf(text, sizeof text, "%.1f", ms / 1000.0);
    return text;
}

// The comparisons use the primary code, so the extended variants of an error share its message.
// The test for a full file comes before the general cases because it also claims some I/O errors,
// which would otherwise end as Fault::other.
RegisterError translate(const sqlite::Failure& f, const std::string& path, int busy_ms) {
    using Fault = RegisterError::Fault;
    const std::string where = "The register " + path;
    if (f.code == SQLITE_BUSY || f.code == SQLITE_LOCKED)
        return {Fault::locked,
                where + " is locked by another program (waited " + seconds(busy_ms) + " seconds)."};
    if (file_full(f, path)) return {Fault::full, where + " is full: no room left on its file system."};
    if (f.code == SQLITE_NOTADB) return {Fault::not_register, path + " is not a pager register."};
    if (f.code == SQLITE_READONLY) return {Fault::read_only, where + " is read-only."};
    if (f.code == SQLITE_CANTOPEN) {
        const std::string reason = f.system_errno ? std::strerror(f.system_errno) : f.message;
        return {Fault::cannot_open, where + " cannot be opened: " + reason + "."};
    }
    if (f.code == SQLITE_CORRUPT) return {Fault::damaged, where + " is damaged: " + f.message + "."};
    return {Fault::other, where + " failed: " + f.message + "."};
}

class SqliteRegister : public PagerRegister {
public:
    SqliteRegister(const std::string& path, int busy_ms) : path_(path), busy_ms_(busy_ms) {
        // Runs outside guarded() because it makes no SQLite call and throws RegisterError itself.
        // It also sets through_link_, which prepare() reads, so it must come first.
        const std::string file = file_to_open();
        guarded([&] {
            db_ = std::make_unique<Database>(file, busy_ms);
            prepare();
        });
    }

    std::string location() const override { return path_; }

    // Closes the file before it goes (for a copy that is removed).
    void close() { db_.reset(); }
    // Reads give up after `seconds` (a copy of a file that may be hostile).
    void stop_after(int seconds) {
        db_->stop_after(seconds);
        // A value above zero lets guarded() tell an interruption by the deadline from other
        // failures.
        stop_seconds_ = seconds;
    }

    // The search for holders and the insertion share one write lock, so two workstations cannot
    // both find a cap code free and both take it. Without allow_reuse, a non-empty result means
    // that nothing was stored. With it, the result names the earlier holdings that this record has
    // taken over.
    std::vector<Holding> claim(Record& record, bool allow_reuse) override {
        std::vector<Holding> found;
        guarded([&] {
            fill_defaults(record);
            Transaction tx(*db_);
            // Makes a repeated claim harmless: the record gets its existing row number and the
            // result is empty. Leaving without commit() rolls back a transaction that has written
            // nothing.
            if (recorded_row(record)) return;  // recorded already under its uid
            const std::vector<std::uint32_t> codes = individual_addresses(record);
            found = holders_now(codes);
            if (!found.empty() && !allow_reuse) return;
            insert(record);
            // Must follow insert(), which gives record.row its number. run() resets the statement
            // each time, so one prepared statement serves all the codes.
            Statement hold = statement(statements().hold_taking_over);
            for (const std::uint32_t code : codes) hold.bind(1, std::int64_t{code}).bind(2, record.row).run();
            tx.commit();
        });
        return found;
    }

    void record(Record& record) override {
        guarded([&] {
            fill_defaults(record);
            Transaction tx(*db_);
            insert(record);
            tx.commit();
        });
    }

    void finish(std::int64_t row, const Outcome& outcome) override {
        guarded([&] {
            Transaction tx(*db_);
            // The old step results go first, so finishing a row a second time replaces them
            // instead of adding to them.
            statement(statements().clear_steps).bind(1, row).run();
            insert_steps(row, outcome.steps);
            statement(statements().finish_record)
                .bind(1, row)
                .bind(2, outcome.verification)
                .bind(3, outcome.backup_file)
                .run();
            // A failed outcome gives the cap codes back but keeps the row as a record of the
            // attempt. This is in the same transaction, so no other program sees the failed result
            // with its codes still held.
            if (!outcome.passed()) statement(statements().free_holdings).bind(1, row).run();
            tx.commit();
        });
    }

    std::vector<Holding> holders(const std::vector<std::uint32_t>& cap_codes) override {
        std::vector<Holding> found;
        guarded([&] { found = holders_now(cap_codes); });
        return found;
    }

    std::vector<Record> list(const Query& query) override {
        std::vector<Record> rows;
        guarded([&] {
            Statement select =
                statement(query.cap_code ? statements().list_by_cap_code : statements().list_records);
            // Parameter 1 is bound in both cases, to the cap code or to NULL, so that parameters 2
            // to 4 keep the same numbers in both statements.
            if (query.cap_code)
                select.bind(1, std::int64_t{*query.cap_code});
            else
                select.bind_null(1);
            select.bind(2, query.since).bind(3, query.batch_id).bind(4, query.reference);
            while (select.step()) rows.push_back(sql::read_record(StatementRow(select)));
            for (Record& r : rows) load_details(r);
        });
        return rows;
    }

    std::optional<Record> find(std::int64_t row) override {
        std::optional<Record> found;
        guarded([&] {
            Statement select = statement(statements().find_record);
            select.bind(1, row);
            // An unknown row number is no error: the result stays empty.
            if (!select.step()) return;
            found = sql::read_record(StatementRow(select));
            load_details(*found);
        });
        return found;
    }

    // Releases the whole row that holds the cap code, not just the one code. If row 12 holds 1001
    // and 1002, releasing 1002 drops both and returns them in ascending order. A code that nobody
    // holds gives an empty list and changes nothing.
    std::vector<std::uint32_t> release(std::uint32_t cap_code) override {
        std::vector<std::uint32_t> released;
        guarded([&] {
            Transaction tx(*db_);
            Statement holder = statement(statements().holder_of);
            holder.bind(1, std::int64_t{cap_code});
            if (!holder.step()) return;
            const std::int64_t row = holder.integer(0);
            Statement drop = statement(statements().drop_holdings);
            drop.bind(1, row);
            while (drop.step()) released.push_back(static_cast<std::uint32_t>(drop.integer(0)));
            std::sort(released.begin(), released.end());
            // A blank record, never stored, filled in only to learn the present time, login and
            // host.
            Record who;
            fill_defaults(who);
            statement(statements().mark_released)
                .bind(1, row)
                .bind(2, who.time)
                .bind(3, who.login + "@" + who.host)
                .run();
            tx.commit();
        });
        return released;
    }

    bool hold(std::uint32_t cap_code, std::int64_t row) override {
        bool held = false;
        guarded([&] {
            Transaction tx(*db_);
            statement(statements().hold_if_free).bind(1, std::int64_t{cap_code}).bind(2, row).run();
            // Reading the holder back shows whether the code was won. The answer is also true when
            // this row held it before, so the call can be repeated, and false when another row has
            // it.
            Statement holder = statement(statements().holder_row);
            holder.bind(1, std::int64_t{cap_code});
            held = holder.step() && holder.integer(0) == row;
            tx.commit();
        });
        return held;
    }

    std::vector<std::uint32_t> held_between(std::uint32_t first, std::uint32_t last) override {
        std::vector<std::uint32_t> codes;
        guarded([&] {
            Statement select = statement(statements().held_between);
            select.bind(1, std::int64_t{first}).bind(2, std::int64_t{last});
            while (select.step()) codes.push_back(static_cast<std::uint32_t>(select.integer(0)));
        });
        return codes;
    }

    // Returns the first cap code of the range found, or 0 when there is none. The range is stored
    // before the write lock is let go, so the next search already sees it as taken.
    std::uint32_t reserve_next_free(int count, int step, std::uint32_t from, int hold_seconds) override {
        std::uint32_t start = 0;
        guarded([&] {
            Transaction tx(*db_);  // the write lock: one workstation's search and reservation at a time
            // Expired ranges are dropped before the search so that they do not block it. The
            // commit below keeps that removal even when no free range is found.
            statement(statements().drop_expired).bind(1, ws::utc_now()).run();
            const std::uint32_t first = std::max(from, lowest_cap_code);
            // Both calls go through guarded() again inside this one. They start no transaction of
            // their own, so they read under the lock taken above.
            start = free_start(held_between(first, highest_cap_code), reservations(), count, step, from);
            if (start != 0) {
                Record who;
                fill_defaults(who);
                // The second parameter is the last code of the range: start 1000, count 5 and step
                // 8 give 1000 + 4 * 8 = 1032. The sum is made in 64 bits so that it cannot wrap as
                // a 32-bit cap code would.
                statement(statements().add_reservation)
                    .bind(1, std::int64_t{start})
                    .bind(2, std::int64_t{start} + std::int64_t{count - 1} * step)
                    .bind(3, std::int64_t{step})
                    .bind(4, std::int64_t{count})
                    .bind(5, ws::utc_in(hold_seconds))
                    .bind(6, who.host)
                    .bind(7, who.login)
                    .run();
            }
            tx.commit();
        });
        return start;
    }

    void end_reservations(std::uint32_t cap_code) override {
        guarded([&] { statement(statements().end_reservations).bind(1, std::int64_t{cap_code}).run(); });
    }

    std::vector<Reservation> reservations() override {
        std::vector<Reservation> found;
        guarded([&] {
            Statement select = statement(statements().live_reservations);
            select.bind(1, ws::utc_now());
            while (select.step())
                found.push_back(Reservation{static_cast<std::uint32_t>(select.integer(0)),
                                            static_cast<int>(select.integer(1)),
                                            static_cast<int>(select.integer(2))});
        });
        return found;
    }

private:
    // Statement cannot be copied, so this depends on the returned object being built directly in
    // the caller's variable.
    Statement statement(const std::string& sql) { return Statement(*db_, sql.c_str()); }

    // Runs `work`, turning a SQLite failure into the register's message.
    void guarded(const std::function<void()>& work) {
        // Calls may be nested: an inner one throws RegisterError, which is not a sqlite::Error, so
        // it passes through the outer one unchanged. The same holds for refusals thrown inside
        // `work`. location() is virtual, so a copied register names its source in these messages
        // once it is fully built.
        try {
            work();
        } catch (const sqlite::Error& e) {
            if (e.failure().code == SQLITE_INTERRUPT && stop_seconds_ > 0)
                throw RegisterError(RegisterError::Fault::other,
                                    "The register " + location() + " was not read whole within " +
                                        std::to_string(stop_seconds_) + " seconds; nothing more is read.");
            throw translate(e.failure(), location(), busy_ms_);
        }
    }

    // The file to open at path_: a new register is created for its owner
    // only (its journal files take its mode); a symbolic link is followed
    // only to an existing register of the same user, never to an empty or
    // missing file that it would turn into one.
    std::string file_to_open() {
        // lstat looks at the link itself, where stat would follow it and hide that there is one.
        struct stat link {};
        if (::lstat(path_.c_str(), &link) != 0) {
            if (errno == ENOENT) files::create_owner_only(path_);  // else SQLite says what is wrong
            return path_;
        }
        if (!S_ISLNK(link.st_mode)) return path_;
        struct stat target {};
        const char* refusal = nullptr;
        if (::stat(path_.c_str(), &target) != 0)
            refusal = "to nothing";
        else if (!S_ISREG(target.st_mode) || target.st_size == 0)
            refusal = "to something that is no register";
        else if (target.st_uid != ::geteuid())
            refusal = "to a file of another user";
        // realpath allocates its result with malloc, hence the deleter. The resolved path is
        // needed because Database opens with SQLITE_OPEN_NOFOLLOW, which refuses a path with a
        // link in it.
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(path_.c_str(), nullptr), &std::free);
        if (refusal == nullptr && real == nullptr) refusal = "that cannot be followed";
        if (refusal != nullptr)
            throw RegisterError(RegisterError::Fault::cannot_open,
                                "The register " + path_ + " is a symbolic link " + refusal +
                                    ": a link is followed only to an existing register of the same user.");
        through_link_ = true;
        return real.get();
    }

    // Settings of the connection, then the schema: created in an empty
    // file, migrated in an older register, refused in anything else.
    void prepare() {
        db_->exec("PRAGMA foreign_keys = ON");
        db_->exec("PRAGMA secure_delete = ON");    // what a row no longer holds leaves no trace in the file
        const std::int64_t id = application_id();  // the first read: a file that is no database fails here
        // An id of 0 may be a new, empty file, so it passes here and migrate() looks for tables in
        // it. Behind a link it is refused, because a link may lead only to an existing register.
        // Any other foreign id is refused in both cases.
        if (id != sqlite_application_id && (id != 0 || through_link_)) throw not_register();
        int version = 0;
        if (id == sqlite_application_id) version = stored_version();
        if (version > schema_version)
            throw RegisterError(RegisterError::Fault::newer,
                                "The register " + path_ +
                                    " was made by a newer version of the program (schema " +
                                    std::to_string(version) + ").");
        // A register already at the current version can still be read when its file is
        // write-protected. The method returns before the log switch, which would have to write to
        // the file.
        if (db_->read_only()) {
            if (version < schema_version)
                throw RegisterError(RegisterError::Fault::read_only,
                                    "The register " + path_ + " is read-only.");
            return;
        }
        if (version < schema_version) migrate();
        use_write_ahead_log();
        // In write-ahead mode this syncs the log at each commit, so a committed record survives a
        // power failure.
        db_->exec("PRAGMA synchronous = FULL");
        // The pages that held passwords before the migration go from the log too.
        if (stripped_) db_->exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }

    // Programs that opened a new file at the same moment all switch it to
    // the write-ahead log after the first has created it; the switch needs
    // the file to itself, and SQLite gives up at once rather than wait when
    // another program is reading it, so it is tried again within the busy
    // time-out.
    void use_write_ahead_log() {
        // `waited` adds up the sleeps only. With a time-out of 3000 ms and 10 ms per sleep there
        // are up to 300 sleeps, and the 301st failed attempt is passed on and reported as a locked
        // register. Errors other than SQLITE_BUSY are passed on at once.
        for (int waited = 0;; waited += retry_ms) {
            try {
                db_->exec("PRAGMA journal_mode = WAL");
                return;
            } catch (const sqlite::Error& e) {
                if (e.failure().code != SQLITE_BUSY || waited >= busy_ms_) throw;
            }
            sqlite3_sleep(retry_ms);
        }
    }

    static constexpr int retry_ms = 10;

    RegisterError not_register() const {
        return RegisterError(RegisterError::Fault::not_register, path_ + " is not a pager register.");
    }

    std::int64_t application_id() {
        Statement app(*db_, "PRAGMA application_id");
        return app.step() ? app.integer(0) : 0;
    }

    int stored_version() {
        Statement select = statement(statements().stored_version);
        // A file with the right id but no stored version is not accepted as a register.
        if (!select.step()) throw not_register();
        return static_cast<int>(select.integer(0));
    }

    // Under the write lock, so that two programs opening a new register at
    // once create it once.
    void migrate() {
        Transaction tx(*db_);
        int version = 0;
        // The id and version are read again because another program may have created or migrated
        // the register before this one got the lock. If so, the loop has nothing to run and
        // nothing is written.
        if (application_id() == sqlite_application_id) {
            version = stored_version();
        } else if (table_count() != 0) {
            throw not_register();  // another program's database
        }
        // A register at version 2 with schema_version 4 runs migration(2), then has its passwords
        // stripped because v + 1 is 3, then runs migration(3). A new register starts at 0 and
        // skips the stripping, as it has no rows yet.
        for (int v = version; v < schema_version; ++v) {
            for (const std::string& step : sql::migration(v, sql::Dialect::sqlite)) db_->exec(step.c_str());
            if (version > 0 && sql::strips_passwords(v + 1)) strip_passwords();
        }
        if (version < schema_version) {
            db_->exec(statements().clear_version.c_str());
            statement(statements().set_version).bind(1, std::int64_t{schema_version}).run();
            db_->exec(("PRAGMA application_id = " + std::to_string(sqlite_application_id)).c_str());
        }
        tx.commit();
    }

    // Every row's configuration without its write password, a slice of rows
    // at a time.
    void strip_passwords() {
        std::int64_t after = 0;
        for (bool more = true; more;) {
            // Each slice is read to its end before its rows are updated, so the updates do not
            // disturb the select.
            std::vector<std::pair<std::int64_t, std::string>> slice;
            Statement select = statement(statements().some_configs);
            select.bind(1, after);
            while (select.step()) slice.emplace_back(select.integer(0), select.text(1));
            more = !slice.empty();
            Statement update = statement(statements().set_config);
            for (const auto& [row, config] : slice) {
                // Moves forward for unchanged rows too. The next select starts after the last row
                // seen, and the loop ends at the first empty slice.
                after = row;
                bool had_password = false;
                const std::string kept = config_without_password(config, had_password);
                if (had_password) update.bind(1, row).bind(2, kept).bind(3, std::int64_t{1}).run();
            }
        }
        // Tells prepare() to empty the log. That has to wait until the migration is committed,
        // since a checkpoint cannot run inside a write transaction.
        stripped_ = true;
    }

    std::int64_t table_count() {
        // Counts indexes, views and triggers as well as tables, so a database holding any of them
        // is not taken for a new file.
        Statement tables(*db_, "SELECT count(*) FROM sqlite_schema");
        return tables.step() ? tables.integer(0) : 0;
    }

    // Starts no transaction, so claim() can call it under its own write lock. Codes that nobody
    // holds add nothing, so the result may be shorter than `codes`.
    std::vector<Holding> holders_now(const std::vector<std::uint32_t>& codes) {
        std::vector<Holding> found;
        Statement select = statement(statements().holders);
        for (const std::uint32_t code : codes) {
            select.bind(1, std::int64_t{code});
            if (select.step())
                found.push_back(Holding{static_cast<std::uint32_t>(select.integer(0)), select.integer(1),
                                        select.text(2), select.text(3), select.text(4), select.text(5),
                                        static_cast<int>(select.integer(6))});
            select.reset();
        }
        return found;
    }

    // True when a row of the record's uid is there already; its row is taken.
    bool recorded_row(Record& r) {
        Statement existing = statement(statements().record_by_uid);
        existing.bind(1, r.uid);
        if (!existing.step()) return false;
        r.row = existing.integer(0);
        return true;
    }

    // A new row with its addresses and steps (a row of the same uid is kept).
    void insert(Record& r) {
        if (recorded_row(r)) return;
        Statement add = statement(statements().insert_record);
        int index = 0;
        for (const sql::Value& value : sql::record_values(r)) bind_value(add, ++index, value);
        if (!add.step()) return;
        r.row = add.integer(0);
        // The insert has given its row but was not stepped to its end; the reset finishes it
        // before the address and step statements run.
        add.reset();
        Statement address = statement(statements().insert_address);
        for (int slot = 0; slot < address_count; ++slot) {
            const AddressEntry& a = r.addresses[slot];
            // Slots are stored from 1, so array index 0 becomes slot 1, and load_details()
            // subtracts the 1 again. All five parameters are bound in each round because run()
            // clears them.
            address.bind(1, r.row).bind(2, std::int64_t{slot + 1}).bind(3, std::int64_t{a.cap_code});
            // A negative function means none and is stored as NULL, which load_details() turns
            // back into -1.
            if (a.function < 0)
                address.bind_null(4);
            else
                address.bind(4, std::int64_t{a.function});
            address.bind(5, std::int64_t{a.advanced ? 1 : 0}).run();
        }
        insert_steps(r.row, r.steps);
    }

    void insert_steps(std::int64_t row, const std::vector<StepResult>& steps) {
        Statement add = statement(statements().insert_step);
        // Positions count from 1 in the order of the vector, which keeps the order of the steps in
        // the table.
        std::int64_t position = 0;
        for (const StepResult& s : steps)
            add.bind(1, row).bind(2, ++position).bind(3, s.step).bind(4, std::int64_t{s.result}).run();
    }

    void load_details(Record& r) {
        Statement addresses = statement(statements().addresses_of);
        addresses.bind(1, r.row);
        while (addresses.step()) {
            const auto slot = addresses.integer(0);
            // The slot comes from the file and becomes an array index, so a number outside 1 to
            // address_count is skipped rather than written past the array.
            if (slot < 1 || slot > address_count) continue;
            AddressEntry& a = r.addresses[static_cast<std::size_t>(slot - 1)];
            a.cap_code = static_cast<std::uint32_t>(addresses.integer(1));
            a.function = addresses.is_null(2) ? -1 : static_cast<int>(addresses.integer(2));
            a.advanced = addresses.integer(3) != 0;
        }
        Statement steps = statement(statements().steps_of);
        steps.bind(1, r.row);
        while (steps.step()) r.steps.push_back(StepResult{steps.text(0), static_cast<int>(steps.integer(1))});
    }

    std::string path_;
    int busy_ms_;
    bool through_link_ = false;
    int stop_seconds_ = 0;
    bool stripped_ = false;
    // Declared last, so the connection is closed before the other members go. It is empty until
    // the constructor has opened the file, and again after close().
    std::unique_ptr<Database> db_;
};

}  // namespace

std::unique_ptr<PagerRegister> open_sqlite_register(const std::string& path, int busy_ms) {
    return std::make_unique<SqliteRegister>(path, busy_ms);
}

namespace {

// The copy of a register, removed with it.
class CopiedRegister : public SqliteRegister {
public:
    // The base class gets the copy as its path and opens that. While the base constructor runs,
    // location() is still the base version, so its errors name the copy.
    CopiedRegister(const std::string& source, const std::string& copy)
        : SqliteRegister(copy, default_busy_ms), source_(source), copy_(copy) {}
    ~CopiedRegister() override {
        // The connection is closed first because SQLite may still write to the log and the
        // database while closing.
        close();
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((copy_ + suffix).c_str());
        files::finished_with(copy_);
    }
    CopiedRegister(const CopiedRegister&) = delete;
    CopiedRegister& operator=(const CopiedRegister&) = delete;
    std::string location() const override { return source_; }

private:
    std::string source_;
    std::string copy_;
};

// The file as a read-only URI. Without a log beside it, it is read as
// immutable, so that not even SQLite's shared-memory file is made next to it;
// with one, the log must be read too.
std::string read_only_uri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        // These three characters have a meaning in a URI, so they are written as a percent sign
        // and two hex digits: "100%.db" becomes "100%25.db". The buffer of 4 holds these three
        // characters and the closing zero.
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    std::error_code ec;
    return uri + (std::filesystem::exists(path + "-wal", ec) ? "?mode=ro" : "?mode=ro&immutable=1");
}

// What the file at `source` holds, copied page by page into `copy` through
// a read-only connection; the SQLite failure's message, "" when copied.
std::string copy_register(const std::string& source, const std::string& copy) {
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    std::string failure;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI;
    // The copy is opened without SQLITE_OPEN_CREATE, so the file made by open_sqlite_copy() must
    // already be there.
    const bool opened = sqlite3_open_v2(read_only_uri(source).c_str(), &from, flags, nullptr) == SQLITE_OK &&
                        sqlite3_open_v2(copy.c_str(), &to, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_backup* backup = opened ? sqlite3_backup_init(to, "main", from, "main") : nullptr;
    if (backup == nullptr) {
        // A failed sqlite3_backup_init leaves its error on the destination connection. `to` is
        // still null when the source could not be opened, and then the source has the message.
        failure = sqlite3_errmsg(to != nullptr ? to : from);
    } else {
        // -1 copies all the pages in one call, so anything but SQLITE_DONE means the copy is not
        // complete.
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) failure = rc == SQLITE_NOTADB ? "file is not a database" : sqlite3_errstr(rc);
    }
    sqlite3_close_v2(to);
    sqlite3_close_v2(from);
    return failure;
}

}  // namespace

std::unique_ptr<PagerRegister> open_sqlite_copy(const std::string& path, int read_seconds) {
    std::string copy;
    const std::string folder = std::filesystem::temp_directory_path().string();
    // The file is created for its owner alone before any data goes into it. Only its name is
    // needed afterwards, since SQLite opens it by path.
    const int fd = files::create_beside(folder + "/pager-register-import", files::Access::owner_only, copy);
    if (fd < 0)
        throw RegisterError(RegisterError::Fault::cannot_open, "No copy of the register " + path +
                                                                   " can be made in " + folder + ": " +
                                                                   std::strerror(errno) + ".");
    ::close(fd);
    if (const std::string failure = copy_register(path, copy); !failure.empty()) {
        std::remove(copy.c_str());
        files::finished_with(copy);
        // copy_register() hands back only text, so this wording must stay the same as the one it
        // uses for SQLITE_NOTADB.
        if (failure == "file is not a database")
            throw RegisterError(RegisterError::Fault::not_register, path + " is not a pager register.");
        throw RegisterError(RegisterError::Fault::cannot_open,
                            "The register " + path + " cannot be read: " + failure + ".");
    }
    try {
        auto copied = std::make_unique<CopiedRegister>(path, copy);
        // The time starts once the copy is open and, if it was older, migrated.
        copied->stop_after(read_seconds);
        return copied;
    } catch (const RegisterError& e) {
        // A constructor that throws leaves no object whose destructor could remove the copy, so
        // its files are removed here. The connection is closed by then, as db_ was destroyed while
        // the exception left the constructor.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((copy + suffix).c_str());
        files::finished_with(copy);
        std::string message = e.what();  // of the source, not of its copy
        for (std::size_t at; (at = message.find(copy)) != std::string::npos;)
            message.replace(at, copy.size(), path);
        throw RegisterError(e.fault(), message);
    }
}

}  // namespace reg
