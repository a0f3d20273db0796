/*
 * Keeps the pager register in a PostgreSQL database through libpq. Opening checks the location
 * text, refuses one that holds a password, connects, and creates or migrates the schema. The
 * operations on the rows then hand their work to retried, which runs it once more on a renewed
 * connection when the first one dropped and turns a PgFailure into a RegisterError. Changes made
 * of several statements sit in a Transaction inside that work, so they take effect together or not
 * at all. One connection serves all operations of a register, so a transaction must be over before
 * the next one begins.
 */
#include "register/pg_register.h"

#include "config/config_file.h"
#include "image/addresses.h"
#include "platform/workstation.h"
#include "register/register_schema.h"
#include "register/register_sql.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace reg {

namespace {

const sql::Statements& statements() { return sql::statements(sql::Dialect::postgresql); }

// Any number that two programs creating the schema at once both take.
constexpr const char* schema_lock = "SELECT pg_advisory_lock(1347834439)";
// Must name the same key as schema_lock, or the lock would stay until the session ends.
constexpr const char* schema_unlock = "SELECT pg_advisory_unlock(1347834439)";

using Value = sql::Value;
using Values = std::vector<Value>;

Value number(std::int64_t value) { return Value::of(value); }

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// libpq wants PQfinish even for a connection that failed to open, so the deleter runs whatever the
// status is.
struct ConnectionFree {
    void operator()(PGconn* c) const { PQfinish(c); }
};

// A failed statement, or an answer the program cannot read: its SQLSTATE,
// the server's message, and whether the connection went with it.
class PgFailure : public std::exception {
public:
    PgFailure(std::string state, std::string text, bool lost_connection)
        : sqlstate(std::move(state)), message(std::move(text)), lost(lost_connection) {}
    const char* what() const noexcept override { return message.c_str(); }

    // Empty when the failure did not come from the server, as with an unreadable answer or a
    // dropped connection.
    std::string sqlstate;
    std::string message;
    // Decides in retried whether the work gets a second run.
    bool lost = false;
};

// Server messages can go on with detail and hint lines; the first is enough for a one-sentence
// error. Null gives an empty text.
std::string first_line(const char* text) {
    std::string s = text ? text : "";
    if (const auto end = s.find('\n'); end != std::string::npos) s.resize(end);
    return s;
}

// Connects with the location's own settings; a time-out and the program's
// name for the server's activity list come first, so that the location can
// set its own.
PGconn* connect(const std::string& conninfo, int connect_seconds) {
    // Held in a local because the value array only points at its characters until the call
    // returns.
    const std::string timeout = std::to_string(connect_seconds);
    const char* const keys[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char* const values[] = {timeout.c_str(), program_invocation_short_name, conninfo.c_str(), nullptr};
    // The final 1 lets dbname hold a whole connection string or URI, whose settings replace those
    // listed before it.
    return PQconnectdbParams(keys, values, 1);
}

class Connection {
public:
    Connection(const std::string& conninfo, int connect_seconds)
        : conn_(connect(conninfo, connect_seconds)) {}
    // The pointer itself is null when libpq had no memory for a connection, so it is tested before
    // the status.
    bool ok() const { return conn_ && PQstatus(conn_.get()) == CONNECTION_OK; }
    std::string error() const { return first_line(PQerrorMessage(conn_.get())); }
    // Reconnects with the settings of the first connection. It reports nothing itself, so the
    // caller has to ask ok() afterwards.
    void reset() { PQreset(conn_.get()); }

    // Runs `sql` with its parameters: numbers and texts as text, bytes as
    // bytes (bytea). Throws PgFailure.
    Result run(const std::string& sql, const Values& params = {}) {
        // Sized in advance because values keeps pointers into these strings: growing the vector
        // could move them and leave the pointers dangling.
        std::vector<std::string> numbers(params.size());
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        for (std::size_t i = 0; i < params.size(); ++i) {
            const Value& p = params[i];
            if (p.kind == Value::Kind::integer) numbers[i] = std::to_string(p.number);
            const std::string& text = p.kind == Value::Kind::integer ? numbers[i] : p.text;
            // A null pointer is how libpq is told of an SQL NULL; an empty text still goes out as
            // an empty text.
            values.push_back(p.kind == Value::Kind::null ? nullptr : text.data());
            lengths.push_back(static_cast<int>(text.size()));
            // Format 1 is binary, for which libpq needs the length; texts and numbers use format 0
            // and end at their zero byte.
            formats.push_back(p.kind == Value::Kind::bytes ? 1 : 0);
        }
        // No parameter types are given, so the server infers them from the statement. The last 0
        // asks for results as text, which ResultRow depends on. This call accepts one command at a
        // time, so several cannot be joined in one string.
        return check(Result(PQexecParams(conn_.get(), sql.c_str(), static_cast<int>(params.size()), nullptr,
                                         values.data(), lengths.data(), formats.data(), 0)));
    }

private:
    // Takes the result over and passes it on only when the statement succeeded; otherwise it is
    // freed as the exception leaves, after its message and state have been copied.
    Result check(Result r) {
        // No result at all, for example when memory ran out or the command could not be sent, is
        // treated as a fatal error, and the message then comes from the connection.
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
        const char* state = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
        std::string message = first_line(r ? PQresultErrorMessage(r.get()) : PQerrorMessage(conn_.get()));
        if (message.empty()) message = error();
        // The connection is asked after the failure: a refused statement leaves it usable, a
        // dropped one does not, and only the second kind is worth a retry.
        throw PgFailure(state ? state : "", message, PQstatus(conn_.get()) != CONNECTION_OK);
    }

    std::unique_ptr<PGconn, ConnectionFree> conn_;
};

// A row of a result, for the common row reader. A value that is not what
// its column holds is a failure of the answer, never a crash.
class ResultRow : public sql::Row {
public:
    // Only borrows the result, so the Result that owns it must outlive the row.
    ResultRow(const PGresult* result, int row) : r_(result), row_(row) {}

    bool is_null(int column) const override { return PQgetisnull(r_, row_, column) != 0; }

    std::string text(int column) const override {
        return is_null(column) ? std::string() : std::string(PQgetvalue(r_, row_, column));
    }

    std::int64_t integer(int column) const override {
        const std::string digits = text(column);
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole text has to be a number: "12x" stops before the end and an SQL NULL reads as
        // an empty text, so both are refused.
        if (error != std::errc() || end != digits.data() + digits.size())
            throw PgFailure("", "the server answered \"" + digits.substr(0, 32) + "\" where a number belongs",
                            false);
        return value;
    }

    // Undoes the text form in which the server sends bytea. The size comes from libpq and not from
    // a terminating zero, because the bytes may hold zeros themselves.
    std::string bytes(int column) const override {
        std::size_t size = 0;
        unsigned char* raw =
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row_, column)), &size);
        if (raw == nullptr) throw PgFailure("", "the server's answer holds bytes that cannot be read", false);
        std::string out(reinterpret_cast<const char*>(raw), size);
        // The buffer belongs to libpq and must go back through its own free function, after the
        // copy is made.
        PQfreemem(raw);
        return out;
    }

private:
    const PGresult* r_;
    int row_;
};

std::int64_t integer(const PGresult* r, int row, int column) { return ResultRow(r, row).integer(column); }

// libpq's reason without the pieces of the location it quotes.
std::string without_quoted(const std::string& reason) {
    // Quoted pieces become "...", so a reason like: missing "=" after "abc" reads: missing "..."
    // after "...". A quote that is never closed hides the rest of the text.
    std::string out;
    bool quoted = false;
    for (const char c : reason) {
        if (c == '"') {
            if (!quoted) out += "\"...\"";
            quoted = !quoted;
            continue;
        }
        if (!quoted && c != '\n') out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A location may not carry a password: it would have been typed on a
// command line or put into the environment in the clear.
bool has_password(const std::string& conninfo) {
    char* error = nullptr;
    // Parsing fills in only what the text itself names, not defaults or the environment, so a
    // password from PGPASSWORD is not reported here.
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (error) PQfreemem(error);
    // An unreadable location counts as having no password; the constructor has refused it before
    // it asks.
    if (!options) return false;
    bool found = false;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (std::strcmp(o->keyword, "password") == 0 && o->val && o->val[0]) found = true;
    // The values belong to the option array, so they must be looked at before it is freed.
    PQconninfoFree(options);
    return found;
}

class PgRegister : public PagerRegister {
public:
    // The order matters: later messages quote the location, which is only fit to show once it has
    // proved readable and free of a password. A failure in any step throws, so a constructed
    // register is connected and has a schema of the version this program uses.
    PgRegister(const std::string& conninfo, int connect_seconds) : location_(conninfo) {
        using Fault = RegisterError::Fault;
        std::string unreadable;
        if (!pg_location_readable(conninfo, &unreadable))
            throw RegisterError(Fault::cannot_open,  // not repeated: it may hold a password
                                "The register server's location cannot be read (" + unreadable + ").");
        if (has_password(conninfo))
            throw RegisterError(
                Fault::cannot_open,  // and the location is not repeated, for the password's sake
                "The register server's location names a password: give it in ~/.pgpass or "
                "PGPASSFILE, not in the location.");
        conn_ = std::make_unique<Connection>(conninfo, connect_seconds);
        if (!conn_->ok()) {
            const std::string why = conn_->error();
            // A server that answered says FATAL; one that is not there does not.
            const bool refused = why.find("FATAL") != std::string::npos;
            throw RegisterError(Fault::cannot_open,
                                "The register server " + location_ +
                                    (refused ? " refused the connection: " : " cannot be reached: ") + why +
                                    ".");
        }
        // Runs without a second try: the schema lock belongs to the session and would be gone on a
        // new connection.
        guarded([&] { prepare(); });
    }

    std::string location() const override { return location_; }

    // Records the row and takes its individual addresses in one transaction. An empty answer means
    // that nothing was taken from another row. Otherwise it lists the codes that others held: with
    // allow_reuse as they stand after the takeover, without it with nothing recorded and
    // record.row back at 0.
    std::vector<Holding> claim(Record& record, bool allow_reuse) override {
        // Done once, outside the retried work, so that a second run sends the same record and can
        // be recognised by its uid.
        fill_defaults(record);
        std::vector<std::uint32_t> taken;
        retried([&] {
            // The work may run twice, so whatever the first run left in the results is cleared
            // before it starts.
            taken.clear();
            record.row = 0;
            Transaction tx(*conn_);
            if (!insert(record)) {  // committed before the connection dropped
                tx.commit();
                return;
            }
            for (const std::uint32_t code : individual_addresses(record)) {
                Result r = conn_->run(statements().hold_if_free, {number(code), number(record.row)});
                // No row back means that the code was not free. The loop goes on, so that the
                // caller learns of all the conflicts at once.
                if (PQntuples(r.get()) == 0) taken.push_back(code);
            }
            if (!taken.empty() && !allow_reuse) {
                // The number was given to a row that is about to be rolled back, so it must not
                // stay in the record.
                record.row = 0;
                return;  // rolled back
            }
            // Only codes found taken are left to do; the free ones were taken in the loop above.
            for (const std::uint32_t code : taken)
                conn_->run(statements().hold_taking_over, {number(code), number(record.row)});
            tx.commit();
        });
        // Asked after the transaction has ended, so the answer shows the state the claim left
        // behind.
        return taken.empty() ? std::vector<Holding>{} : holders(taken);
    }

    // Writes the row with its addresses and steps but takes no cap codes. When the uid is already
    // there, nothing is added and record.row gets the number of the existing row.
    void record(Record& record) override {
        fill_defaults(record);
        retried([&] {
            Transaction tx(*conn_);
            insert(record);
            tx.commit();
        });
    }

    void finish(std::int64_t row, const Outcome& outcome) override {
        retried([&] {
            Transaction tx(*conn_);
            // The old steps go first, so that finishing a row again, also through a retry,
            // replaces them instead of adding to them.
            conn_->run(statements().clear_steps, {number(row)});
            insert_steps(row, outcome.steps);
            conn_->run(statements().finish_record,
                       {number(row), Value::of(outcome.verification), Value::of(outcome.backup_file)});
            // A failed outcome gives the codes back in the same transaction, so no one can see the
            // failure recorded while its codes are still held.
            if (!outcome.passed()) conn_->run(statements().free_holdings, {number(row)});
            tx.commit();
        });
    }

    // Codes that nobody holds are left out, so the answer can be shorter than the question and
    // must be matched by cap code, not by position.
    std::vector<Holding> holders(const std::vector<std::uint32_t>& cap_codes) override {
        std::vector<Holding> found;
        retried([&] {
            found.clear();
            for (const std::uint32_t code : cap_codes) {
                Result r = conn_->run(statements().holders, {number(code)});
                if (PQntuples(r.get()) != 1) continue;
                const ResultRow h(r.get(), 0);
                // The column numbers follow the order of the select list in the holders statement,
                // so the two have to change together.
                found.push_back(Holding{static_cast<std::uint32_t>(h.integer(0)), h.integer(1), h.text(2),
                                        h.text(3), h.text(4), h.text(5), static_cast<int>(h.integer(6))});
            }
        });
        return found;
    }

    std::vector<Record> list(const Query& query) override {
        std::vector<Record> rows;
        retried([&] {
            rows.clear();
            // Without a cap code the first parameter is an SQL NULL. Both statements take the same
            // four parameters, so the one chosen does not change the call.
            const Value cap = query.cap_code ? number(*query.cap_code) : Value{};
            Result r = conn_->run(
                query.cap_code ? statements().list_by_cap_code : statements().list_records,
                {cap, Value::of(query.since), Value::of(query.batch_id), Value::of(query.reference)});
            for (int i = 0; i < PQntuples(r.get()); ++i)
                rows.push_back(sql::read_record(ResultRow(r.get(), i)));
            // The details cost two more queries for each row found. They run inside the same work,
            // so a dropped connection rebuilds the whole list and leaves no half-filled records.
            for (Record& row : rows) load_details(row);
        });
        return rows;
    }

    std::optional<Record> find(std::int64_t row) override {
        std::optional<Record> found;
        retried([&] {
            found.reset();
            Result r = conn_->run(statements().find_record, {number(row)});
            if (PQntuples(r.get()) != 1) return;
            found = sql::read_record(ResultRow(r.get(), 0));
            load_details(*found);
        });
        return found;
    }

    // Releases the whole row that holds the code, not just the one code: if a row holds 100, 101
    // and 102, asking for 101 returns all three in ascending order. Empty when nobody holds it.
    std::vector<std::uint32_t> release(std::uint32_t cap_code) override {
        std::vector<std::uint32_t> released;
        retried([&] {
            released.clear();
            Transaction tx(*conn_);
            Result holder = conn_->run(statements().holder_of, {number(cap_code)});
            // Leaves the transaction without a commit, which rolls back a transaction that has
            // changed nothing.
            if (PQntuples(holder.get()) != 1) return;
            const std::int64_t row = integer(holder.get(), 0, 0);
            Result codes = conn_->run(statements().drop_holdings, {number(row)});
            for (int i = 0; i < PQntuples(codes.get()); ++i)
                released.push_back(static_cast<std::uint32_t>(integer(codes.get(), i, 0)));
            std::sort(released.begin(), released.end());
            // An empty record serves only to obtain the time, login and host that are noted with
            // the release.
            Record who;
            fill_defaults(who);
            conn_->run(statements().mark_released,
                       {number(row), Value::of(who.time), Value::of(who.login + "@" + who.host)});
            tx.commit();
        });
        return released;
    }

    // True also when the row held the code already, since the answer comes from who holds it now
    // and not from whether this call added it. That makes a second run harmless.
    bool hold(std::uint32_t cap_code, std::int64_t row) override {
        bool held = false;
        retried([&] {
            conn_->run(statements().hold_if_free, {number(cap_code), number(row)});
            Result r = conn_->run(statements().holder_row, {number(cap_code)});
            held = PQntuples(r.get()) == 1 && integer(r.get(), 0, 0) == row;
        });
        return held;
    }

    std::vector<std::uint32_t> held_between(std::uint32_t first, std::uint32_t last) override {
        std::vector<std::uint32_t> codes;
        retried([&] { codes = held_now(first, last); });
        return codes;
    }

    // Searches and reserves in one transaction, so that no other search can be given the same
    // range in between. Returns 0, and reserves nothing, when no range is free.
    std::uint32_t reserve_next_free(int count, int step, std::uint32_t from, int hold_seconds) override {
        std::uint32_t start = 0;
        retried([&] {
            start = 0;
            Transaction tx(*conn_);
            // Taken by every search that reserves, so that two workstations
            // asking at once are answered one after the other.
            conn_->run("LOCK TABLE reservations IN SHARE ROW EXCLUSIVE MODE");
            // Comes after the lock and before the search, so that ranges whose time has run out
            // count as free again.
            conn_->run(statements().drop_expired, {Value::of(ws::utc_now())});
            // Held codes below the lowest valid one cannot matter, so the query starts there even
            // when from is smaller.
            const std::uint32_t first = std::max(from, lowest_cap_code);
            start = free_start(held_now(first, highest_cap_code), reserved_now(), count, step, from);
            if (start != 0) {
                Record who;
                fill_defaults(who);
                // Stores the last code beside the first: start 1000, count 3 and step 8 end at
                // 1000 + 2 * 8 = 1016. The sum is made in 64 bits so that it cannot overflow.
                conn_->run(statements().add_reservation,
                           {number(start), number(std::int64_t{start} + std::int64_t{count - 1} * step),
                            number(step), number(count), Value::of(ws::utc_in(hold_seconds)),
                            Value::of(who.host), Value::of(who.login)});
            }
            // Commits even when nothing was found, which keeps the removal of expired reservations
            // and lets go of the table lock.
            tx.commit();
        });
        return start;
    }

    void end_reservations(std::uint32_t cap_code) override {
        retried([&] { conn_->run(statements().end_reservations, {number(cap_code)}); });
    }

    std::vector<Reservation> reservations() override {
        std::vector<Reservation> found;
        retried([&] { found = reserved_now(); });
        return found;
    }

private:
    // Has no retry of its own because it also runs inside the transaction of reserve_next_free,
    // where a new connection would lose the lock. Callers wrap it in retried; the same goes for
    // held_now.
    std::vector<Reservation> reserved_now() {
        std::vector<Reservation> found;
        Result r = conn_->run(statements().live_reservations, {Value::of(ws::utc_now())});
        found.reserve(static_cast<std::size_t>(PQntuples(r.get())));
        for (int i = 0; i < PQntuples(r.get()); ++i)
            found.push_back(Reservation{static_cast<std::uint32_t>(integer(r.get(), i, 0)),
                                        static_cast<int>(integer(r.get(), i, 1)),
                                        static_cast<int>(integer(r.get(), i, 2))});
        return found;
    }

    std::vector<std::uint32_t> held_now(std::uint32_t first, std::uint32_t last) {
        std::vector<std::uint32_t> codes;
        Result r = conn_->run(statements().held_between, {number(first), number(last)});
        codes.reserve(static_cast<std::size_t>(PQntuples(r.get())));
        for (int i = 0; i < PQntuples(r.get()); ++i)
            codes.push_back(static_cast<std::uint32_t>(integer(r.get(), i, 0)));
        return codes;
    }

    // BEGIN ... COMMIT; rolled back when left without commit() (on a lost
    // connection the server has rolled it back already).
    class Transaction {
    public:
        // When BEGIN fails the object never exists, so its destructor does not run and no ROLLBACK
        // is sent.
        explicit Transaction(Connection& c) : c_(c) { c_.run("BEGIN"); }
        ~Transaction() {
            if (!open_ || !c_.ok()) return;
            try {
                // A failure is swallowed because this often runs while another exception is on its
                // way, and one escaping a destructor would end the program.
                c_.run("ROLLBACK");
            } catch (const PgFailure&) {}
        }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit() {
            c_.run("COMMIT");
            // Set only once COMMIT has succeeded; if it throws, the destructor still tries to roll
            // back.
            open_ = false;
        }

    private:
        Connection& c_;
        bool open_ = true;
    };

    // Turns a failure into the kinds of fault that callers know. A lost connection is tested
    // first, since it may come without any SQLSTATE.
    RegisterError translate(const PgFailure& f) const {
        using Fault = RegisterError::Fault;
        if (f.lost)
            return {Fault::lost,
                    "The connection to the register server " + location_ + " was lost: " + f.message + "."};
        if (f.sqlstate == "42501")
            return {Fault::read_only, "The register server " + location_ +
                                          " refuses the change (no right): " + f.message + "."};
        if (f.sqlstate == "53100")
            return {Fault::full, "The register server " + location_ + " is full: " + f.message + "."};
        // 55P03 is a lock that was not available and 40P01 a deadlock; both mean that another
        // program was in the way.
        if (f.sqlstate == "55P03" || f.sqlstate == "40P01")
            return {Fault::locked, "The register server " + location_ + " is locked: " + f.message + "."};
        return {Fault::other, "The register server " + location_ + " failed: " + f.message + "."};
    }

    // Translates without retrying. A RegisterError thrown by the work passes through unchanged.
    void guarded(const std::function<void()>& work) {
        try {
            work();
        } catch (const PgFailure& f) {
            throw translate(f);
        }
    }

    // A statement that failed because the connection dropped is run once more
    // on a new connection; the rows' unique ids keep a retry from recording
    // twice what was committed.
    void retried(const std::function<void()>& work) {
        // The work has to be repeatable: it resets the results it fills and opens its own
        // transaction, since the one before went with the old connection.
        try {
            work();
            return;
        } catch (const PgFailure& f) {
            if (!f.lost) throw translate(f);
        }
        conn_->reset();
        if (!conn_->ok())
            throw RegisterError(RegisterError::Fault::lost, "The connection to the register server " +
                                                                location_ + " was lost: " + conn_->error() +
                                                                ".");
        // The second run is the last: another drop is reported as a lost connection and not tried
        // again.
        guarded(work);
    }

    // The schema: created in an empty database, migrated step by step in an
    // older register, refused in a newer one. Creating and migrating are
    // done under a lock of the whole database, taken before the transaction
    // starts, so that the transaction sees what another program created
    // while this one waited for the lock.
    void prepare() {
        conn_->run("SET client_min_messages = warning");
        // The usual case, a register that is up to date, is settled here without taking the lock.
        if (!needs_migration()) {
            check_version();
            return;
        }
        conn_->run(schema_lock);
        try {
            // Opened inside the try block, so that on a failure it is rolled back before the
            // handler runs. The server would refuse the unlock in a transaction that has already
            // failed.
            Transaction tx(*conn_);
            // Asked again because another program may have finished the migration while this one
            // waited for the lock.
            if (needs_migration()) {
                const int version = schema_present() ? stored_version() : 0;
                // Step v leads from version v to v + 1, and an empty database starts at 0. With a
                // stored version of 2 and a schema_version of 4, steps 2 and 3 run.
                for (int v = version; v < schema_version; ++v) {
                    for (const std::string& step : sql::migration(v, sql::Dialect::postgresql))
                        conn_->run(step);
                    // Only an older register can hold rows with passwords; a schema created just
                    // now has none. It must run right after the step that reaches this version,
                    // before later steps change the tables further.
                    if (version > 0 && sql::strips_passwords(v + 1)) strip_passwords();
                }
                // Clearing before setting leaves exactly one version row, which stored_version and
                // check_version both insist on.
                conn_->run(statements().clear_version);
                conn_->run(statements().set_version, {number(schema_version)});
            }
            tx.commit();
        } catch (const PgFailure& f) {
            unlock_schema();
            // Without the right to create tables, the server is reported as holding no register,
            // which tells the user more than a refused change.
            if (f.sqlstate == "42501")
                throw RegisterError(RegisterError::Fault::not_register,
                                    "The register server " + location_ +
                                        " has no register schema and no right to create it: " + f.message +
                                        ".");
            throw;
        }
        unlock_schema();
        // Needed after a migration too, because another program may meanwhile have brought the
        // schema to a version newer than this one knows.
        check_version();
    }

    void unlock_schema() {
        if (!conn_->ok()) return;  // the server let go of it with the connection
        // A failure is ignored so that it cannot hide the result of the migration; the lock ends
        // with the session at the latest.
        try {
            conn_->run(schema_unlock);
        } catch (const PgFailure&) {}
    }

    // Every row's configuration without its write password, a slice of rows
    // at a time.
    void strip_passwords() {
        // The number of the last row read is where the next slice begins, and an empty slice ends
        // the loop. That keeps only one slice of configurations in memory.
        std::int64_t after = 0;
        for (bool more = true; more;) {
            Result slice = conn_->run(statements().some_configs, {number(after)});
            more = PQntuples(slice.get()) > 0;
            for (int i = 0; i < PQntuples(slice.get()); ++i) {
                const ResultRow row(slice.get(), i);
                after = row.integer(0);
                bool had_password = false;
                const std::string kept = config_without_password(row.bytes(1), had_password);
                // Rows that held no password are not written again.
                if (had_password)
                    conn_->run(statements().set_config, {number(after), Value::of_bytes(kept), number(1)});
            }
        }
    }

    // No schema, or one of an older version (a schema without its version
    // row is left to check_version to refuse).
    bool needs_migration() {
        if (!schema_present()) return true;
        const int version = stored_version();
        // A version of 0 here means a schema without a single version row. Migrating it would run
        // the creating steps over tables that exist.
        return version > 0 && version < schema_version;
    }

    // The version row's number; 0 when there is no single row.
    int stored_version() {
        Result r = conn_->run(statements().stored_version);
        return PQntuples(r.get()) == 1 ? static_cast<int>(integer(r.get(), 0, 0)) : 0;
    }

    bool schema_present() {
        // to_regclass gives NULL for a missing table where a plain query would fail, and a failed
        // statement would spoil the transaction that prepare may have open.
        Result r = conn_->run("SELECT to_regclass('register_schema') IS NOT NULL");
        return ResultRow(r.get(), 0).text(0) == "t";
    }

    void check_version() {
        Result r = conn_->run(statements().stored_version);
        if (PQntuples(r.get()) != 1)
            throw RegisterError(RegisterError::Fault::not_register,
                                "The register server " + location_ + " holds no pager register.");
        // Read as 64 bits and not narrowed, so that even a very large number is reported as it
        // stands.
        const auto version = integer(r.get(), 0, 0);
        if (version > schema_version)
            throw RegisterError(RegisterError::Fault::newer,
                                "The register server " + location_ +
                                    " was made by a newer version of the program (schema " +
                                    std::to_string(version) + ").");
    }

    // False when a row of the same uid is already there (its row is taken).
    bool insert(Record& r) {
        Result added = conn_->run(statements().insert_record, sql::record_values(r));
        // No row back means that the uid exists. Its number is looked up, and its addresses and
        // steps are left alone because they were written with it.
        if (PQntuples(added.get()) == 0) {
            Result existing = conn_->run(statements().record_by_uid, {Value::of(r.uid)});
            if (PQntuples(existing.get()) != 1)
                throw PgFailure("", "the row of uid " + r.uid + " is gone", false);
            r.row = integer(existing.get(), 0, 0);
            return false;
        }
        r.row = integer(added.get(), 0, 0);
        for (int slot = 0; slot < address_count; ++slot) {
            const AddressEntry& a = r.addresses[slot];
            // Slots are stored from 1, so index 0 becomes slot 1, and a negative function, meaning
            // none, is stored as NULL. load_details undoes both.
            conn_->run(statements().insert_address,
                       {number(r.row), number(slot + 1), number(a.cap_code),
                        a.function < 0 ? Value{} : number(a.function), number(a.advanced ? 1 : 0)});
        }
        insert_steps(r.row, r.steps);
        return true;
    }

    void insert_steps(std::int64_t row, const std::vector<StepResult>& steps) {
        // Positions count from 1 in the order of the list, so that the order of the steps is kept
        // in the table.
        std::int64_t position = 0;
        for (const StepResult& s : steps)
            conn_->run(statements().insert_step,
                       {number(row), number(++position), Value::of(s.step), number(s.result)});
    }

    // Expects a record just read, with its row number set and no steps yet, because steps are
    // appended and not replaced.
    void load_details(Record& r) {
        Result a = conn_->run(statements().addresses_of, {number(r.row)});
        for (int i = 0; i < PQntuples(a.get()); ++i) {
            const ResultRow row(a.get(), i);
            const auto slot = row.integer(0);
            // A slot outside the array is skipped, as it would otherwise write past the end of the
            // addresses.
            if (slot < 1 || slot > address_count) continue;
            AddressEntry& e = r.addresses[static_cast<std::size_t>(slot - 1)];
            e.cap_code = static_cast<std::uint32_t>(row.integer(1));
            e.function = row.is_null(2) ? -1 : static_cast<int>(row.integer(2));
            e.advanced = row.integer(3) != 0;
        }
        Result s = conn_->run(statements().steps_of, {number(r.row)});
        for (int i = 0; i < PQntuples(s.get()); ++i) {
            const ResultRow row(s.get(), i);
            r.steps.push_back(StepResult{row.text(0), static_cast<int>(row.integer(1))});
        }
    }

    std::string location_;
    std::unique_ptr<Connection> conn_;
};

}  // namespace

// Only parses the text and contacts no server. The reason, when asked for, is stripped of quoted
// pieces, as they may contain part of a password.
bool pg_location_readable(const std::string& conninfo, std::string* why) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (options) PQconninfoFree(options);
    if (!options && why) *why = error ? without_quoted(error) : "libpq cannot read it";
    // Freed last, because the reason is made from it.
    if (error) PQfreemem(error);
    return options != nullptr;
}

// Returns a register that is ready for use or throws RegisterError; it never returns null.
std::unique_ptr<PagerRegister> open_pg_register(const std::string& conninfo, int connect_seconds) {
    return std::make_unique<PgRegister>(conninfo, connect_seconds);
}

}  // namespace reg
