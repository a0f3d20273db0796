/*
 * Checks a work order before anything is programmed from it, first by itself and then against the
 * register. For each row check_order loads the base configuration into the global pager_image,
 * applies the row on top and reads the resulting codes back from that image, so these steps depend
 * on their order. check_against_register then takes the codes gathered there and adds its
 * complaints to the same problem list, which both functions leave sorted by row.
 */
#include "cli/work_order.h"

#include <algorithm>
#include <utility>

#include "cli/config_io.h"
#include "image/addresses.h"
#include "register/register.h"

OrderBases::OrderBases(std::string command_file)
    : defaults_(pager_image), command_file_(std::move(command_file)) {}

const std::string& OrderBases::base_of(const OrderRow& row) const {
    return row.file.empty() ? command_file_ : row.file;
}

// Leaves the row's base in pager_image and returns the problem met in loading it, empty if none.
// Each base is read once: image and problem are both kept, so rows naming the same bad file all
// get its message.
std::string OrderBases::load_for(const OrderRow& row) {
    const std::string& base = base_of(row);
    if (base.empty()) return "no base configuration: the row names no file and the command gives none";
    auto found = loaded_.find(base);
    if (found == loaded_.end()) {
        // Loading starts from the defaults saved at construction, so nothing of the previous row's
        // image remains in this base.
        pager_image = defaults_;
        Loaded loaded{defaults_, load_config_file(base)};
        loaded.image = pager_image;
        found = loaded_.emplace(base, std::move(loaded)).first;
    }
    pager_image = found->second.image;
    return found->second.problem;
}

namespace {

// Counts from 0 and relies on the address columns being consecutive: n = 2 gives the third.
OrderColumn nth_address(int n) {
    return static_cast<OrderColumn>(static_cast<int>(OrderColumn::address1) + n);
}

// The stable sort keeps problems of one row in the order they were found.
void sort_by_row(std::vector<OrderProblem>& problems) {
    std::stable_sort(problems.begin(), problems.end(),
                     [](const OrderProblem& a, const OrderProblem& b) { return a.row < b.row; });
}

bool reserves(const reg::Reservation& r, std::uint32_t code) {
    // Widened to 64 bits so that a code below the range gives a negative offset instead of
    // wrapping.
    const std::int64_t offset = std::int64_t{code} - r.first;
    // With first 1000, step 8 and count 5, code 1016 has offset 16 and index 2 and is reserved;
    // 1040 has index 5 and is past the end. The step is tested before it divides.
    return offset >= 0 && r.step > 0 && offset % r.step == 0 && offset / r.step < r.count;
}

std::string held_text(const reg::Holding& h) {
    return std::to_string(h.cap_code) + " is held by the pager of register row " + std::to_string(h.row) +
           " (programmed " + h.time + " on " + h.host + " by " + h.login +
           "); give it back with register release, or program over it with --allow-reuse";
}

std::string reserved_text(std::uint32_t code, const reg::Reservation& r) {
    return std::to_string(code) + " lies in the range kept for a batch (" + std::to_string(r.count) +
           " codes from " + std::to_string(r.first) + " by " + std::to_string(r.step) +
           ", register next-free)";
}

}  // namespace

CheckedOrder check_order(const std::string& order_path, OrderBases& bases) {
    CheckedOrder order;
    OrderFile file = read_order_file(order_path);
    if (!file.problem.empty()) {
        order.fatal = file.problem;
        return order;
    }
    std::vector<RowCodes>& codes = order.codes;
    order.rows.reserve(file.rows.size());
    for (const OrderCells& cells : file.rows) {
        std::vector<OrderProblem> problems;
        OrderRow row = order_row(cells, problems);
        // A row whose base fails gets no entry in codes but still goes into rows, so the two lists
        // can differ in length and are matched by row number, not by index.
        if (const std::string why = bases.load_for(row); !why.empty()) {
            problems.push_back({row.row, row.file.empty() ? "" : "file", why});
        } else {
            apply_order_row(row);
            codes.push_back(codes_in_image(row.row));
            // An address the row gives wrongly is not the base's: it has none yet.
            for (int n = 0; n < order_addresses; ++n)
                if (!cells[nth_address(n)].empty() && !row.addresses[n]) codes.back().codes[n] = 0;
            if (radrs1() >= no_address)
                problems.push_back(
                    {row.row, "address1", "no address 1: the row gives none, nor does its base"});
        }
        order.problems.insert(order.problems.end(), problems.begin(), problems.end());
        order.rows.push_back(std::move(row));
    }
    std::vector<OrderProblem> between = problems_between(order.rows, codes);
    order.problems.insert(order.problems.end(), between.begin(), between.end());
    sort_by_row(order.problems);
    return order;
}

void check_against_register(CheckedOrder& order, reg::PagerRegister& reg, bool allow_reuse) {
    // One pass over every held code rather than one question per code: an
    // order of many rows asks a large register quickly.
    const std::vector<std::uint32_t> held = reg.held_between(lowest_cap_code, highest_cap_code);
    // The binary search needs held in ascending order. Code 0 marks an address without a usable
    // code and is skipped.
    std::vector<std::uint32_t> taken;
    for (const RowCodes& row : order.codes)
        for (const std::uint32_t code : row.codes)
            if (code != 0 && std::binary_search(held.begin(), held.end(), code)) taken.push_back(code);
    std::sort(taken.begin(), taken.end());
    // A code used by several rows is looked up once.
    taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
    std::map<std::uint32_t, reg::Holding> holders;
    if (!allow_reuse && !taken.empty())
        for (reg::Holding& h : reg.holders(taken)) holders.emplace(h.cap_code, std::move(h));
    // The pager of a row programmed before holds that row's codes: no other pager.
    std::map<std::int64_t, std::string> reference_of;
    // Several codes may lead to one register row, which is fetched only once. With allow_reuse
    // holders is empty, so nothing is fetched.
    for (const auto& [code, h] : holders)
        if (!reference_of.contains(h.row)) {
            const std::optional<reg::Record> holder = reg.find(h.row);
            reference_of[h.row] = holder ? holder->order_reference : "";
        }
    std::map<int, const std::string*> row_reference;
    // These pointers reach into order.rows, which must not change while they are used; only
    // order.problems grows below.
    for (const OrderRow& row : order.rows) row_reference[row.row] = &row.reference;
    const std::vector<reg::Reservation> reserved = reg.reservations();
    for (const RowCodes& row : order.codes) {
        for (int n = 0; n < order_addresses; ++n) {
            const std::uint32_t code = row.codes[n];
            if (code == 0) continue;
            const std::string column = "address" + std::to_string(n + 1);
            // A held code is accepted only when the order row has a reference and the holder's
            // record carries the same one. A holder whose record is not found has an empty
            // reference and so never matches.
            if (const auto h = holders.find(code);
                h != holders.end() &&
                (row_reference[row.row]->empty() || reference_of[h->second.row] != *row_reference[row.row]))
                order.problems.push_back({row.row, column, held_text(h->second)});
            // Reserved ranges are compared with address 1 alone, and allow_reuse does not lift
            // this check.
            if (n != 0) continue;
            if (const auto r = std::find_if(reserved.begin(), reserved.end(),
                                            [code](const reg::Reservation& k) { return reserves(k, code); });
                r != reserved.end())
                order.problems.push_back({row.row, column, reserved_text(code, *r)});
        }
    }
    sort_by_row(order.problems);
}
