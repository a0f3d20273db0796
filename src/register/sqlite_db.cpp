/*
 * Wraps a SQLite connection, its prepared statements and its write transactions in objects whose
 * destructors release them. A failing result code goes through Database::failure, which gathers
 * the details from the connection, and leaves as an Error. Statements and transactions keep a
 * reference to their Database, so it must outlive them. A statement is bound, stepped and reset
 * before it is bound again.
 */
#include "register/sqlite_db.h"

namespace sqlite {

Database::Database(const std::string& path, int busy_timeout_ms) {
    // Never through a link: the caller has followed one it trusts.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The details are read from the handle before it is closed. The destructor does not run
        // after a throwing constructor, so the handle must be closed here.
        Failure f = failure(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw Error(std::move(f));
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busy_timeout_ms);
}

Database::~Database() { sqlite3_close_v2(db_); }

void Database::exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw Error(failure(rc));
}

void Database::stop_after(int seconds) {
    sqlite3_int64 now = 0;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs == nullptr || vfs->xCurrentTimeInt64 == nullptr || vfs->xCurrentTimeInt64(vfs, &now) != SQLITE_OK)
        return;
    deadline_ms_ = now + std::int64_t{seconds} * 1000;
    // SQLite calls this about once per 10000 virtual machine steps, and a non-zero answer
    // interrupts the running statement. It holds the object's address, which stays valid because a
    // Database cannot be copied.
    sqlite3_progress_handler(
        db_, 10000,
        [](void* self) -> int {
            sqlite3_int64 at = 0;
            sqlite3_vfs* clock = sqlite3_vfs_find(nullptr);
            clock->xCurrentTimeInt64(clock, &at);
            return at > static_cast<Database*>(self)->deadline_ms_ ? 1 : 0;
        },
        this);
}

bool Database::read_only() const { return sqlite3_db_readonly(db_, "main") == 1; }

std::int64_t Database::last_row() const { return sqlite3_last_insert_rowid(db_); }

Failure Database::failure(int code) const {
    Failure f;
    // The low byte is the primary code: SQLITE_IOERR_WRITE, 778, gives 10, which is SQLITE_IOERR.
    f.code = code & 0xFF;
    f.extended = db_ ? sqlite3_extended_errcode(db_) : code;
    f.system_errno = db_ ? sqlite3_system_errno(db_) : 0;
    f.message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return f;
}

Statement::Statement(Database& db, const char* sql) : db_(db) {
    check(sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::check(int rc) {
    if (rc != SQLITE_OK) throw Error(db_.failure(rc));
}

Statement& Statement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, const std::string& value) {
    check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind_null(int index) {
    check(sqlite3_bind_null(stmt_, index));
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Taken before the reset, while the connection still describes this failure.
    const Failure f = db_.failure(rc);
    sqlite3_reset(stmt_);
    throw Error(f);
}

void Statement::run() {
    // A row, if one comes, is dropped. The bindings are cleared afterwards, so the next run must
    // bind all its parameters again.
    step();
    reset();
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::text(int column) const {
    // The text is asked for before its size, since the conversion to UTF-8 may change the size.
    // NULL becomes an empty string.
    const auto* bytes = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string();
}

bool Statement::is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (open_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    db_.exec("COMMIT");
    // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
    open_ = false;
}

}  // namespace sqlite
