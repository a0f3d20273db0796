// A thin owner of a SQLite connection and its prepared statements.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace sqlite {

// A SQLite call that did not succeed: its result code, the extended code, the
// system errno behind it and SQLite's message.
struct Failure {
    int code = SQLITE_OK;
    int extended = SQLITE_OK;
    int system_errno = 0;
    std::string message;
};

class Error : public std::exception {
public:
    explicit Error(Failure failure) : failure_(std::move(failure)) {}
    const char* what() const noexcept override { return failure_.message.c_str(); }
    const Failure& failure() const { return failure_; }

private:
    Failure failure_;
};

class Database {
public:
    // Opens (and creates) `path` for reading and writing; throws Error.
    Database(const std::string& path, int busy_timeout_ms);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    // Runs statements without results; throws Error.
    void exec(const char* sql);
    bool read_only() const;
    std::int64_t last_row() const;
    // Every statement from now on stops (SQLITE_INTERRUPT) once `seconds`
    // have passed: for a file that may hold a view that never ends.
    void stop_after(int seconds);
    // The failure of the last call on this connection, with `code`.
    Failure failure(int code) const;

private:
    sqlite3* db_ = nullptr;
    std::int64_t deadline_ms_ = 0;
};

class Statement {
public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binding positions count from 1.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, const std::string& value);
    Statement& bind_null(int index);
    // True while a row is there; false when done. Throws Error.
    bool step();
    // Runs a statement that gives no row.
    void run();
    void reset();

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    bool is_null(int column) const;

private:
    void check(int rc);
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when left without commit().
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool open_ = true;
};

}  // namespace sqlite
