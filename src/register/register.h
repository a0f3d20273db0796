// The programming register: which pager got which cap codes, when, where and
// by whom. One interface; each backend (a SQLite file on the workstation, a
// PostgreSQL server for a whole site) stores the same rows under the same
// schema version numbers.
//
// An individual address (one the batch advances, or address 1 of a pager
// programmed on its own) is held by the last pager recorded with it until it
// is released; group addresses are recorded but never held.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace reg {

enum class Action { read, program, verify, backup };

const char* action_name(Action action);
// The action named by `name`, or nullopt.
std::optional<Action> action_from_name(const std::string& name);

inline constexpr int address_count = 6;

// One of the six addresses of a pager.
struct AddressEntry {
    std::uint32_t cap_code = 0;  // 0: no address
    int function = -1;           // subaddress 0..3 (A..D) of addresses 3..6; -1: all four (1, 2)
    bool advanced = false;       // advanced by the batch (individual) or kept (group)
};

// The result of one step: 1 passed, a negative link result when it failed.
struct StepResult {
    std::string step;
    int result = 0;
};

// One row: one pager and one action.
struct Record {
    std::int64_t row = 0;  // given by the register when recorded
    std::string uid;       // unique over every register; given when empty
    std::string time;      // UTC "YYYY-MM-DDTHH:MM:SSZ"; now when empty
    std::string host;      // this workstation when empty
    std::string login;     // this operator when empty
    std::string program;   // "wideedit", "alphaedit"
    int model = 0;
    std::string port;
    Action action = Action::program;
    std::array<AddressEntry, address_count> addresses{};
    std::string config;         // the configuration as the configuration file text, its password line empty
    bool password_set = false;  // the configuration set a write password (never kept)
    std::vector<StepResult> steps;
    std::string verification;  // "" when not verified
    std::string backup_file;
    std::string batch_id;       // "" outside a batch
    int batch_pager = 0;        // the pager's number in its batch, from 1
    bool finished = false;      // the steps' results are in
    std::string released_time;  // when its cap codes were given back; "" while held
    std::string released_by;
    // A pager of a work order: the customer's reference of its row, and the
    // order's identity ("<order file name>#<hash of the row>"); "" otherwise.
    std::string order_reference;
    std::string order_key;
};

// Gives an empty uid, time, host and login their values for now and here.
void fill_defaults(Record& record);

// The addresses the duplicate guard looks up and a programming then holds:
// every address the batch advances; outside a batch, address 1. Group
// addresses (kept by the batch, step 0, repeated marks) never count.
std::vector<std::uint32_t> individual_addresses(const Record& record);

// A cap code held by a recorded pager.
struct Holding {
    std::uint32_t cap_code = 0;
    std::int64_t row = 0;
    std::string time;
    std::string host;
    std::string login;
    std::string batch_id;
    int batch_pager = 0;
};

// Which rows `list` gives; every criterion that is set must hold.
struct Query {
    std::optional<std::uint32_t> cap_code;  // any of the six addresses
    std::string since;                      // time at or after, "YYYY-MM-DD[...]"
    std::string batch_id;
    std::string reference;  // the order reference
};

// How long `reserve_next_free` keeps a range for the batch that asked, when
// that batch never ends (a workstation that crashed): one hour.
inline constexpr int reservation_seconds = 3600;

// A range kept for a batch about to start: `count` codes from `first` by `step`.
struct Reservation {
    std::uint32_t first = 0;
    int step = 1;
    int count = 0;
};

// What a step of one pager left for its row once it ended.
struct Outcome {
    std::vector<StepResult> steps;
    std::string verification;
    std::string backup_file;

    // Whether every step of the row passed: a pager that failed holds none
    // of the codes it tried, so that it can be programmed again.
    bool passed() const {
        return std::none_of(steps.begin(), steps.end(), [](const StepResult& s) { return s.result <= 0; });
    }
};

// A register that cannot do what was asked. `what()` is the message for the
// user; `fault` says which kind, for the caller's choice.
class RegisterError : public std::runtime_error {
public:
    enum class Fault { cannot_open, read_only, locked, full, not_register, newer, damaged, lost, other };
    RegisterError(Fault fault, const std::string& message) : std::runtime_error(message), fault_(fault) {}
    Fault fault() const { return fault_; }

private:
    Fault fault_;
};

class PagerRegister {
public:
    virtual ~PagerRegister() = default;

    // Where it is, for messages: the file name or the server.
    virtual std::string location() const = 0;

    // Records a programming about to be done. Looks up its individual
    // addresses and, unless one of them is held by another pager and
    // `allow_reuse` is false, records the row and holds them for it; both in
    // one transaction. Returns the holdings found (empty when recorded);
    // record.row is set when recorded.
    virtual std::vector<Holding> claim(Record& record, bool allow_reuse) = 0;

    // Records a read, a verification or a backup (nothing is held). Sets
    // record.row.
    virtual void record(Record& record) = 0;

    // The results of the row's steps, once they ended.
    virtual void finish(std::int64_t row, const Outcome& outcome) = 0;

    // The holdings among `cap_codes`.
    virtual std::vector<Holding> holders(const std::vector<std::uint32_t>& cap_codes) = 0;

    // The rows that match, oldest first.
    virtual std::vector<Record> list(const Query& query) = 0;
    virtual std::optional<Record> find(std::int64_t row) = 0;

    // A pager given back: every cap code held by the pager that holds
    // `cap_code` may be used again; its rows stay. Returns the cap codes
    // released, empty when `cap_code` was not held.
    virtual std::vector<std::uint32_t> release(std::uint32_t cap_code) = 0;

    // Holds `cap_code` for `row` unless another row holds it; true when
    // `row` holds it now.
    virtual bool hold(std::uint32_t cap_code, std::int64_t row) = 0;

    // The held cap codes within first..last, ascending.
    virtual std::vector<std::uint32_t> held_between(std::uint32_t first, std::uint32_t last) = 0;

    // The first start address at or after `from` (advancing by `step`, so
    // that a step 8 batch keeps the frame of `from`) from which a batch of
    // `count` pagers with address step `step` (1 or 8) gives no held cap
    // code, stays within 8..2097151 and meets no reserved test code; 0 when
    // there is none.
    // Reservations that have not expired count as held.
    virtual std::uint32_t next_free(int count, int step, std::uint32_t from);

    // As next_free, and reserves the range it answers for `hold_seconds`,
    // in the same transaction, so that two workstations asking at once get
    // ranges that do not overlap. Nothing is reserved when it answers 0.
    virtual std::uint32_t reserve_next_free(int count, int step, std::uint32_t from, int hold_seconds) = 0;

    // A batch ended: the reservations whose range holds `cap_code` end.
    virtual void end_reservations(std::uint32_t cap_code) = 0;

    // The reservations that have not expired.
    virtual std::vector<Reservation> reservations() = 0;
};

// The first start for a batch of `count` by `step` at or after `from` that
// meets neither a code of `held` (ascending) nor a reserved one.
std::uint32_t free_start(const std::vector<std::uint32_t>& held, const std::vector<Reservation>& reserved,
                         int count, int step, std::uint32_t from);

// What an import brought over.
struct ImportReport {
    int rows_added = 0;
    int rows_there = 0;                         // recorded before, under the same uid
    int rows_refused = 0;                       // without a uid, time, workstation or login
    int codes_held = 0;                         // cap codes the import holds for its rows
    std::vector<Holding> codes_held_by_others;  // held in `from`, but for another pager in `to`
};

// Copies every row of `from` into `to`, each once (a row already in `to`
// under its uid is kept as it is, and holds nothing again: a code released
// in `to` stays released), and holds for the rows it adds the cap codes they
// hold in `from` unless `to` holds them for another pager. A row without a
// uid, a time, a workstation or a login is refused (it could not be known
// again), and no code outside 8..2097151 or among the pager's test codes is
// held. Running it again adds nothing.
ImportReport import_register(PagerRegister& from, PagerRegister& to);

}  // namespace reg
