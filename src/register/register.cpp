/*
 * Holds the parts of the register that do not depend on the backend, reaching storage only through
 * PagerRegister's virtual methods and keeping no state between calls. An import first copies rows,
 * noting the new number of each, and then moves the holdings, which need those numbers. The search
 * for a free start merges held codes and reserved ranges into one sorted list and leaves the scan
 * to first_free_start.
 */
#include "register/register.h"

#include "image/addresses.h"
#include "platform/workstation.h"
#include "register/free_range.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>

namespace reg {

namespace {

// In the order of Action: action_name indexes this array by the enum value, and action_from_name
// turns an index back into an Action.
constexpr const char* action_names[] = {"read", "program", "verify", "backup"};

}  // namespace

const char* action_name(Action action) { return action_names[static_cast<int>(action)]; }

std::optional<Action> action_from_name(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (name == action_names[i]) return static_cast<Action>(i);
    return std::nullopt;
}

void fill_defaults(Record& record) {
    if (record.uid.empty()) {
        std::random_device random;
        char text[33];
        // Each call gives 32 bits, padded to eight hex digits, so the 32 digits and the
        // terminating null just fill the 33 bytes.
        std::snprintf(text, sizeof text, "%08x%08x%08x%08x", random(), random(), random(), random());
        record.uid = text;
    }
    if (record.time.empty()) record.time = ws::utc_now();
    if (record.host.empty()) record.host = ws::host_name();
    if (record.login.empty()) record.login = ws::login_name();
}

std::vector<std::uint32_t> individual_addresses(const Record& record) {
    std::vector<std::uint32_t> codes;
    if (record.action != Action::program) return codes;
    for (const AddressEntry& address : record.addresses)
        if (address.advanced && address.cap_code != 0 &&
            std::find(codes.begin(), codes.end(), address.cap_code) == codes.end())
            codes.push_back(address.cap_code);
    // Only a row outside a batch falls back to address 1; a batch row with nothing advanced yields
    // an empty list.
    if (record.batch_id.empty() && codes.empty() && record.addresses[0].cap_code != 0)
        codes.push_back(record.addresses[0].cap_code);
    return codes;
}

ImportReport import_register(PagerRegister& from, PagerRegister& to) {
    ImportReport report;
    std::set<std::string> uids;
    for (const Record& r : to.list({})) uids.insert(r.uid);
    std::map<std::int64_t, std::int64_t> added;  // row in `from` -> its new row in `to`
    for (Record r : from.list({})) {
        if (r.uid.empty() || r.time.empty() || r.host.empty() || r.login.empty()) {
            ++report.rows_refused;
            continue;
        }
        // The insert also catches a uid that occurs twice within `from`.
        if (!uids.insert(r.uid).second) {
            ++report.rows_there;
            continue;
        }
        // Kept before record() sets r.row anew, because the holdings below still name the row by
        // its number in `from`.
        const std::int64_t source_row = r.row;
        r.row = 0;
        to.record(r);
        added[source_row] = r.row;
        ++report.rows_added;
    }
    for (const Holding& h : from.holders(from.held_between(lowest_cap_code, highest_cap_code))) {
        const auto row = added.find(h.row);
        if (row == added.end() || is_test_code(h.cap_code)) continue;
        if (to.hold(h.cap_code, row->second)) {
            ++report.codes_held;
            continue;
        }
        const std::vector<Holding> other = to.holders({h.cap_code});
        if (!other.empty()) report.codes_held_by_others.push_back(other.front());
    }
    return report;
}

std::uint32_t free_start(const std::vector<std::uint32_t>& held, const std::vector<Reservation>& reserved,
                         int count, int step, std::uint32_t from) {
    std::vector<std::uint32_t> blocked = held;
    // A reservation with first 1000, step 8 and count 3 blocks 1000, 1008 and 1016. Counting in 64
    // bits keeps a long range from wrapping round to low codes, and a negative count blocks
    // nothing.
    for (const Reservation& r : reserved)
        for (std::uint64_t n = 0, code = r.first; n < static_cast<std::uint64_t>(std::max(r.count, 0));
             ++n, code += static_cast<std::uint64_t>(r.step))
            if (code >= from && code <= highest_cap_code) blocked.push_back(static_cast<std::uint32_t>(code));
    std::sort(blocked.begin(), blocked.end());
    return first_free_start(blocked, count, step, from);
}

std::uint32_t PagerRegister::next_free(int count, int step, std::uint32_t from) {
    const std::uint32_t first = std::max(from, lowest_cap_code);
    return free_start(held_between(first, highest_cap_code), reservations(), count, step, from);
}

}  // namespace reg
