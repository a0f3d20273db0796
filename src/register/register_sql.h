// The register's tables, columns and statements, written once for both
// backends. The dialects differ only in a few column types (beside each type
// below) and in how a statement names its parameters (?1 in SQLite, $1 on
// the server); everything else is the same text.
#pragma once

#include "register/register.h"

#include <cstdint>
#include <string>
#include <vector>

namespace reg::sql {

enum class Dialect { sqlite, postgresql };

// The kinds of column; each dialect names its own type for each.
enum class Type {
    row_id,   // the row's number, given by the database
    big,      // cap codes and row numbers
    integer,  // small numbers and flags
    text,
    bytes,  // the configuration text, which may hold any byte
};

// The type's name in `dialect`, with what the dialect needs to make it a
// row number ("INTEGER PRIMARY KEY", "BIGINT GENERATED ... PRIMARY KEY").
const char* type_name(Type type, Dialect dialect);

struct Column {
    const char* name;
    Type type;
    const char* constraints;  // "NOT NULL", "NOT NULL DEFAULT ''", ...
    int since = 1;            // the schema version that added it
};

struct Table {
    const char* name;
    std::vector<Column> columns;
    const char* table_constraints = "";  // "PRIMARY KEY (a, b)", or ""
    int since = 1;
};

struct Index {
    const char* name;
    const char* table;
    const char* columns;
    int since = 1;
};

// Every table and index of the newest schema, each with the version that
// added it.
const std::vector<Table>& tables();
const std::vector<Index>& indexes();

// The statements that bring a register at version `from` to `from + 1`
// (from 0: an empty database). The caller runs them in one transaction and
// then stores the new version.
std::vector<std::string> migration(int from, Dialect dialect);

// A parameter of a statement.
struct Value {
    enum class Kind { null, integer, text, bytes };
    Kind kind = Kind::null;
    std::int64_t number = 0;
    std::string text;

    static Value of(std::int64_t n) { return {Kind::integer, n, {}}; }
    static Value of(std::string s) { return {Kind::text, 0, std::move(s)}; }
    static Value of_bytes(std::string s) { return {Kind::bytes, 0, std::move(s)}; }
};

// One row of a result, read through the backend's own library.
class Row {
public:
    virtual ~Row() = default;
    virtual bool is_null(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual std::string text(int column) const = 0;
    virtual std::string bytes(int column) const = 0;
};

// The record in a row of `Statements::list_records` or `find_record`.
Record read_record(const Row& row);
// The parameters ?1 ... of `Statements::insert_record` for `record`.
std::vector<Value> record_values(const Record& record);

// Every statement both backends run, in the dialect's spelling.
struct Statements {
    std::string insert_record;  // gives the new row's id; nothing when its uid is there
    std::string record_by_uid;
    std::string insert_address;
    std::string insert_step;
    std::string clear_steps;
    std::string finish_record;
    std::string list_records;      // ?1 NULL, ?2 since or '', ?3 batch or '', ?4 reference or ''
    std::string list_by_cap_code;  // as list_records, of the rows with cap code ?1
    std::string find_record;
    std::string addresses_of;
    std::string steps_of;
    std::string holders;           // the holding of cap code ?1
    std::string holder_of;         // the row holding cap code ?1, locked for a release
    std::string drop_holdings;     // of row ?1, giving their cap codes
    std::string free_holdings;     // of row ?1, the row kept as it was
    std::string mark_released;     // row ?1 at ?2 by ?3
    std::string hold_if_free;      // cap code ?1 for row ?2 unless held
    std::string hold_taking_over;  // cap code ?1 for row ?2, whoever held it
    std::string holder_row;        // the row that holds ?1
    std::string held_between;
    std::string drop_expired;
    std::string add_reservation;
    std::string end_reservations;
    std::string live_reservations;
    std::string stored_version;
    std::string clear_version;
    std::string set_version;
    std::string some_configs;  // id and config of the rows after row ?1, a slice
    std::string set_config;    // of row ?1: config ?2, password_set ?3
};

// What a migration to `version` must do beyond its statements, row by row:
// version 3 takes the write password out of every stored configuration.
inline bool strips_passwords(int version) { return version == 3; }

const Statements& statements(Dialect dialect);

}  // namespace reg::sql
