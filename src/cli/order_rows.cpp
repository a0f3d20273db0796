/*
 * Turns the text cells of an order row into typed settings, compares the rows with each other and
 * writes a row into the pager image. The cell checks add to a list of problems and do not stop at
 * the first. Applying a row and reading codes back both work on the one shared image, so the base
 * configuration must be in it before a row is applied, and the row's codes can be read only
 * afterwards. The comparison between rows takes those codes and not the cells, because an address
 * left empty comes from the base.
 */
#include "cli/order_rows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "forms/field_engine.h"
#include "image/addresses.h"
#include "image/family.h"
#include "image/pager_image.h"
#include "image/texts.h"

namespace {

constexpr std::size_t text_width = 16;
constexpr OrderColumn first_address = OrderColumn::address1;
constexpr OrderColumn first_subaddress = OrderColumn::subaddress3;
constexpr OrderColumn first_message = OrderColumn::message1;

// Relies on the columns of a group standing side by side in OrderColumn: two steps from address1
// is address3. Putting another column between them would make the checks read the wrong cells.
OrderColumn nth(OrderColumn first, int i) { return static_cast<OrderColumn>(static_cast<int>(first) + i); }

using AddressReader = std::uint32_t (*)();
using SubaddressReader = int (*)();
using AddressWriter = int (*)(std::uint32_t, int);
constexpr AddressReader address_readers[order_addresses] = {radrs1, radrs2, radrs3, radrs4, radrs5, radrs6};
constexpr SubaddressReader subaddress_readers[4] = {rma3, rma4, rma5, rma6};
constexpr AddressWriter subaddressed_writers[4] = {adrs3, adrs4, adrs5, adrs6};

// Counts characters, not bytes (the text is UTF-8).
std::size_t characters(const std::string& text) {
    // A UTF-8 continuation byte has the form 10xxxxxx, so masking it with 0xC0 gives 0x80.
    // Counting the other bytes counts characters: an e with an accent is two bytes and counts
    // once.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

class CellCheck {
public:
    CellCheck(const OrderCells& cells, std::vector<OrderProblem>& problems)
        : cells_(cells), problems_(problems) {}

    const std::string& cell(OrderColumn c) const { return cells_[c]; }
    void problem(OrderColumn c, const std::string& text) const {
        problems_.push_back({cells_.row, column_name(c), text});
    }

    std::string reference() const {
        const std::string& text = cell(OrderColumn::reference);
        if (text.empty()) {
            problem(OrderColumn::reference, "empty; every row needs its reference");
        } else if (characters(text) > reference_limit) {
            problem(OrderColumn::reference, "longer than " + std::to_string(reference_limit) + " characters");
        } else if (std::any_of(text.begin(), text.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
            problem(OrderColumn::reference, "holds a control character (a line end or a tab)");
        }
        // The text is returned even when it was refused. An empty one therefore reaches
        // problems_between, which skips it.
        return text;
    }

    // Address n (0-based) as the address fields take it.
    std::optional<std::uint32_t> address(int n) const {
        const OrderColumn c = nth(first_address, n);
        const std::string& text = cell(c);
        if (text.empty()) return std::nullopt;
        // Must come before stol: seven digits cannot overflow a long, and a sign or leading blank,
        // which stol would take, is refused here.
        if (text.size() > 7 ||
            !std::all_of(text.begin(), text.end(), [](char d) { return d >= '0' && d <= '9'; })) {
            problem(c, "\"" + text.substr(0, 20) + "\" is not a cap code (up to 7 digits)");
            return std::nullopt;
        }
        const long id = std::stol(text);
        // 0 means "clear this address", which only addresses 2 to 6 allow.
        if (id == 0 && n == 0) {
            problem(c, "address 1 cannot be cleared; every pager needs it");
        } else if (id != 0 && is_test_code(id)) {
            problem(c, text + " is one of the pager's test codes (" + std::to_string(first_test_code) +
                           " to " + std::to_string(last_test_code) + ")");
        } else if (id != 0 && !in_cap_code_range(id)) {
            problem(c, text + " is out of range (" + std::to_string(lowest_cap_code) + " to " +
                           std::to_string(highest_cap_code) + ", or 0 for none)");
        } else {
            // A 0 for addresses 2 to 6 comes through here as a value. That differs from nullopt:
            // "0" clears the address, an empty cell keeps the base's.
            return static_cast<std::uint32_t>(id);
        }
        return std::nullopt;
    }

    // Subaddress of address n + 3 (n 0-based), 0..3.
    std::optional<int> subaddress(int n) const {
        const OrderColumn c = nth(first_subaddress, n);
        const std::string& text = cell(c);
        if (text.empty()) return std::nullopt;
        // A cell that is not exactly one character becomes 0 and so fails the range test below.
        // Lower case is taken too: "c" becomes 'C' and gives 2.
        const int letter = text.size() == 1 ? std::toupper(static_cast<unsigned char>(text[0])) : 0;
        if (letter < 'A' || letter > 'D') {
            problem(c, "\"" + text.substr(0, 20) + "\" is not a subaddress (A, B, C or D)");
            return std::nullopt;
        }
        return letter - 'A';
    }

    // A preset or power-on message as its text field takes it: at most 16
    // characters the pager can show, padded with blanks.
    std::optional<std::string> message(OrderColumn c) const {
        const std::string& text = cell(c);
        if (text.empty()) return std::nullopt;
        const auto shown = [](char ch) {
            return entry_comp(ENTRY_PRINTABLE, static_cast<unsigned char>(ch)) > 0;
        };
        if (const auto bad = std::find_if_not(text.begin(), text.end(), shown); bad != text.end()) {
            // The position counts from 1: with two characters before the refused one, the message
            // says character 3.
            problem(c, "character " + std::to_string(characters(std::string(text.begin(), bad)) + 1) +
                           " is one the pager cannot show (letters, digits, blanks and punctuation only)");
        } else if (text.size() > text_width) {
            // Counting bytes is enough here, as each one has passed the test above as a character
            // of its own.
            problem(c, "longer than " + std::to_string(text_width) + " characters");
        } else {
            // store_text copies exactly text_width bytes, so a shorter text must be filled up:
            // "HELLO" gets 11 blanks.
            return text + std::string(text_width - text.size(), ' ');
        }
        return std::nullopt;
    }

private:
    const OrderCells& cells_;
    std::vector<OrderProblem>& problems_;
};

// FNV-1a over each column's name and cell: the same cells give the same
// hash whatever the file's column order or format.
std::string content_hash(const OrderCells& cells) {
    std::uint64_t hash = 14695981039346656037ull;
    // The separator keeps neighbouring texts apart. Without it, message1 holding "0A" and
    // message10 holding "A" would both be hashed as "message10A".
    const auto mix = [&hash](const std::string& text) {
        for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        hash = (hash ^ 0xFFu) * 1099511628211ull;  // a separator no cell holds
    };
    for (std::size_t i = 0; i < order_column_count; ++i) {
        // Skipping empty cells makes a column that is absent and one that is left blank give the
        // same hash.
        if (cells.cells[i].empty()) continue;
        mix(column_name(static_cast<OrderColumn>(i)));
        mix(cells.cells[i]);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The readers give no_address or above for a clear address, while the rows and their comparison
// use 0.
std::uint32_t code_or_zero(std::uint32_t decoded) { return decoded >= no_address ? 0 : decoded; }

// The text must hold at least text_width bytes, and the edit buffer one more for the terminator.
// The copy runs last, when the buffer is complete.
void store_text(EditText& edit, const std::string& text, TextCopy copy) {
    std::memcpy(edit.data(), text.data(), text_width);
    edit[text_width] = '\0';
    copy();
}

}  // namespace

std::string problem_line(const OrderProblem& p) {
    std::string line = "row " + std::to_string(p.row);
    if (!p.column.empty()) line += ", " + p.column;
    return line + ": " + p.text;
}

// All cells are checked even after a refusal, so one pass lists every bad cell of the row. The
// result does not show a refusal; only the problems having grown does.
OrderRow order_row(const OrderCells& cells, std::vector<OrderProblem>& problems) {
    const CellCheck check(cells, problems);
    OrderRow row;
    row.row = cells.row;
    row.reference = check.reference();
    row.content = content_hash(cells);
    row.file = cells[OrderColumn::file];
    for (int n = 0; n < order_addresses; ++n) row.addresses[n] = check.address(n);
    for (int n = 0; n < 4; ++n) row.subaddresses[n] = check.subaddress(n);
    row.power_on = check.message(OrderColumn::power_on);
    for (int n = 0; n < order_messages; ++n) row.messages[n] = check.message(nth(first_message, n));
    return row;
}

std::vector<OrderProblem> problems_between(const std::vector<OrderRow>& rows,
                                           const std::vector<RowCodes>& codes) {
    std::vector<OrderProblem> problems;
    std::unordered_map<std::string, int> references;
    for (const OrderRow& row : rows) {
        if (row.reference.empty()) continue;
        // The map keeps the first row of a reference: if rows 2, 5 and 9 share one, rows 5 and 9
        // both point to row 2.
        const auto [first, fresh] = references.try_emplace(row.reference, row.row);
        if (!fresh)
            problems.push_back({row.row, "reference",
                                row.reference + " is row " + std::to_string(first->second) + "'s too"});
    }
    // A pager's own code is its alone: no other row may have it, as its own
    // or as a group code.
    std::unordered_map<std::uint32_t, int> own;
    for (const RowCodes& row : codes) {
        const std::uint32_t code = row.codes[0];
        if (code == 0) continue;
        const auto [first, fresh] = own.try_emplace(code, row.row);
        if (!fresh)
            problems.push_back(
                {row.row, "address1",
                 std::to_string(code) + " is row " + std::to_string(first->second) + "'s address1 too"});
    }
    // Needs the finished map of own codes, since a group code may clash with the address1 of a
    // later row. If row 2 has 100 as address1 and row 4 has it as address3, row 4 gets the
    // problem.
    for (const RowCodes& row : codes) {
        for (int n = 1; n < order_addresses; ++n) {
            const auto other = own.find(row.codes[n]);
            // Clear addresses find nothing, as 0 never enters the map. A row that repeats its own
            // address1 further on is let through.
            if (other == own.end() || other->second == row.row) continue;
            problems.push_back({row.row, "address" + std::to_string(n + 1),
                                std::to_string(row.codes[n]) + " is row " + std::to_string(other->second) +
                                    "'s own code (its address1)"});
        }
    }
    // Stable, so that within a row the reference problem stays ahead of those of its addresses.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const OrderProblem& a, const OrderProblem& b) { return a.row < b.row; });
    return problems;
}

void apply_order_row(const OrderRow& row) {
    // All values are settled before the first write, because storing address 1 may change the
    // frame the other addresses are read with.
    std::array<std::uint32_t, order_addresses> ids{};
    for (int n = 0; n < order_addresses; ++n)
        ids[n] = row.addresses[n].value_or(code_or_zero(address_readers[n]()));
    std::array<int, 4> subs{};
    // The readers' values start at the family's base, the row's at 0. Subtracting brings both to
    // the same scale: with a base of 5, a reading of 7 becomes 2.
    for (int n = 0; n < 4; ++n)
        subs[n] = row.subaddresses[n].value_or(subaddress_readers[n]() - this_family().subaddress_base);
    // Address 1 first: storing it may rewrite the frame that addresses 2 to
    // 6 share. Of those, the row's own go last, so that the frame they share
    // is the one of the row's addresses, as when they are typed on page 1.
    adrs1(ids[0]);
    // If the row gives only address 3, the first pass writes 2, 4, 5 and 6 and the second writes
    // 3. Each address is written once.
    for (const bool given : {false, true}) {
        if (row.addresses[1].has_value() == given) adrs2(ids[1]);
        for (int n = 0; n < 4; ++n)
            if (row.addresses[n + 2].has_value() == given) subaddressed_writers[n](ids[n + 2], subs[n]);
    }
    if (row.power_on) store_text(pager_image.pwr01, *row.power_on, pwrwrd);
    for (int n = 0; n < order_messages; ++n)
        if (row.messages[n]) store_text(preset_edit(n + 1), *row.messages[n], preset_copy(n + 1));
}

RowCodes codes_in_image(int row) {
    RowCodes codes;
    codes.row = row;
    for (int n = 0; n < order_addresses; ++n) codes.codes[n] = code_or_zero(address_readers[n]());
    return codes;
}
