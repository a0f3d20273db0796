// Work order files: one row per pager, as comma-separated values with a
// header row (any name but ".jsonl"/".ndjson"), or as JSON lines (one object
// per line). This module reads the file into named cells; what a cell may
// hold is order_rows.h's concern.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every column an order may have, in the order the README lists them.
enum class OrderColumn {
    reference,
    file,
    address1,
    address2,
    address3,
    address4,
    address5,
    address6,
    subaddress3,
    subaddress4,
    subaddress5,
    subaddress6,
    power_on,
    message1,
    message2,
    message3,
    message4,
    message5,
    message6,
    message7,
    message8,
    message9,
    message10,
};
inline constexpr std::size_t order_column_count = 23;

// The column's name in the header ("address1", "power_on", ...).
const char* column_name(OrderColumn column);
// The column of that header name, or nothing.
std::optional<OrderColumn> column_named(std::string_view name);

// One row of the order: the row number a user finds it by (in a CSV file
// the header is row 1; in JSON lines the line number), and its cells, empty
// where the row leaves the base configuration's value.
struct OrderCells {
    int row = 0;
    std::array<std::string, order_column_count> cells{};
    const std::string& operator[](OrderColumn c) const { return cells[static_cast<std::size_t>(c)]; }
    std::string& operator[](OrderColumn c) { return cells[static_cast<std::size_t>(c)]; }
};

// What an order file held, or why it cannot be used at all (problem not
// empty: then rows are not to be used).
struct OrderFile {
    std::vector<OrderCells> rows;
    std::string problem;
};

// The largest order file read (about 100,000 rows) and the longest cell.
inline constexpr std::size_t order_file_limit = std::size_t{64} << 20;
inline constexpr std::size_t order_cell_limit = 256;

// Reads an order file through the checked opener: a regular file only (no
// FIFO, device or directory), at most order_file_limit bytes, UTF-8 text.
OrderFile read_order_file(const std::string& path);

// The same for the file's bytes, read as JSON lines or as CSV.
OrderFile parse_order_csv(std::string_view text);
OrderFile parse_order_json_lines(std::string_view text);

// True when the name says JSON lines (".jsonl", ".ndjson").
bool is_json_lines_name(const std::string& path);
