// Work orders: a file of rows, one pager each, every row checked against the
// editor's rules and against the other rows before the first pager is
// touched, then each row applied to its base configuration in the image.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cli/order_rows.h"
#include "image/pager_image.h"

namespace reg {
class PagerRegister;
}

// The base configurations of an order, each read once: the image with a
// base loaded over the model's factory defaults.
class OrderBases {
public:
    // Takes the image as it is now (the model's defaults) as the ground
    // every base is loaded over; `command_file` is the base of rows that
    // name none ("" when the command gave none).
    explicit OrderBases(std::string command_file);

    // The base of the row ("" when it names none and the command gave none).
    const std::string& base_of(const OrderRow& row) const;
    // Loads the row's base into the image; why it cannot be used, or "".
    std::string load_for(const OrderRow& row);

private:
    struct Loaded {
        PagerImage image;
        std::string problem;
    };
    PagerImage defaults_;
    std::string command_file_;
    std::map<std::string, Loaded> loaded_;
};

// An order as checked: its rows, and everything wrong with them.
struct CheckedOrder {
    std::string fatal;  // the file cannot be used at all (no rows then)
    std::vector<OrderRow> rows;
    std::vector<RowCodes> codes;  // of the rows whose base could be loaded
    std::vector<OrderProblem> problems;
};

// Reads the order file and checks every row: its cells, its base, the codes
// it gives against the other rows'. The image is left holding a base.
CheckedOrder check_order(const std::string& order_path, OrderBases& bases);

// Adds the register's objections to the order's problems: a code of a row
// that another pager holds (unless `allow_reuse`), and a pager's own code
// within a range kept for a batch (register next-free). Throws
// reg::RegisterError.
void check_against_register(CheckedOrder& order, reg::PagerRegister& reg, bool allow_reuse);
