#include "cli/work_order.h"

#include <algorithm>
#include <utility>

#include "cli/config_io.h"
#include "image/addresses.h"

OrderBases::OrderBases(std::string command_file)
    : defaults_(pager_image), command_file_(std::move(command_file)) {}

const std::string& OrderBases::base_of(const OrderRow& row) const {
    return row.file.empty() ? command_file_ : row.file;
}

std::string OrderBases::load_for(const OrderRow& row) {
    const std::string& base = base_of(row);
    if (base.empty()) return "no base configuration: the row names no file and the command gives none";
    auto found = loaded_.find(base);
    if (found == loaded_.end()) {
        pager_image = defaults_;
        Loaded loaded{defaults_, load_config_file(base)};
        loaded.image = pager_image;
        found = loaded_.emplace(base, std::move(loaded)).first;
    }
    pager_image = found->second.image;
    return found->second.problem;
}

namespace {

OrderColumn nth_address(int n) {
    return static_cast<OrderColumn>(static_cast<int>(OrderColumn::address1) + n);
}

}  // namespace

CheckedOrder check_order(const std::string& order_path, OrderBases& bases) {
    CheckedOrder order;
    OrderFile file = read_order_file(order_path);
    if (!file.problem.empty()) {
        order.fatal = file.problem;
        return order;
    }
    std::vector<RowCodes> codes;
    order.rows.reserve(file.rows.size());
    for (const OrderCells& cells : file.rows) {
        std::vector<OrderProblem> problems;
        OrderRow row = order_row(cells, problems);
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
    std::stable_sort(order.problems.begin(), order.problems.end(),
                     [](const OrderProblem& a, const OrderProblem& b) { return a.row < b.row; });
    return order;
}
