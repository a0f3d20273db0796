// The rows of a work order as settings for one pager each: what every cell
// may hold (the editor's rules for the same fields), the codes no two rows
// may share, and a row applied to its base configuration in the image.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/order_file.h"

// One problem of an order, found by its row and column ("" for the row as a
// whole).
struct OrderProblem {
    int row = 0;
    std::string column;
    std::string text;
};

// The line a person reads: "row 3, address1: ...".
std::string problem_line(const OrderProblem& problem);

inline constexpr std::size_t reference_limit = 64;  // characters
inline constexpr int order_addresses = 6;
inline constexpr int order_messages = 10;

// One row's settings; an empty optional keeps the base configuration's value.
struct OrderRow {
    int row = 0;
    std::string reference;
    std::string content;  // a hash of every cell (16 hex digits): the row's identity
    std::string file;     // the base configuration; "" for the command's
    std::array<std::optional<std::uint32_t>, order_addresses> addresses{};  // 0 clears addresses 2..6
    std::array<std::optional<int>, 4> subaddresses{};                       // of addresses 3..6, 0..3 (A..D)
    std::optional<std::string> power_on;                                    // 16 characters, blank-padded
    std::array<std::optional<std::string>, order_messages> messages{};      // the same
};

// The row's settings from its cells; each cell the editor would refuse adds
// a problem (and leaves that setting at the base's value).
OrderRow order_row(const OrderCells& cells, std::vector<OrderProblem>& problems);

// The cap codes a row's pager gets, once applied to its base: address 1 is
// the pager's own (individual) code, addresses 2 to 6 may be group codes
// that several rows share. 0 where an address is clear.
struct RowCodes {
    int row = 0;
    std::array<std::uint32_t, order_addresses> codes{};
};

// Problems between rows: a reference given twice, a pager's own code given
// to another row as its own or as a group code.
std::vector<OrderProblem> problems_between(const std::vector<OrderRow>& rows,
                                           const std::vector<RowCodes>& codes);

// Stores the row's settings into the image over the base configuration it
// holds, through the address and text encoders. Address 1 goes first, as it
// may rewrite the frame shared by addresses 2 to 6.
void apply_order_row(const OrderRow& row);

// The six cap codes the image holds now (0 for a clear address).
RowCodes codes_in_image(int row);
