#include "cli/order_file.h"

#include <csv.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "platform/files.h"

namespace {

constexpr std::array<const char*, order_column_count> column_names = {
    "reference", "file",     "address1",    "address2",    "address3",    "address4",
    "address5",  "address6", "subaddress3", "subaddress4", "subaddress5", "subaddress6",
    "power_on",  "message1", "message2",    "message3",    "message4",    "message5",
    "message6",  "message7", "message8",    "message9",    "message10",
};

// No order line comes near this; a longer one is refused before it is parsed.
constexpr std::size_t json_line_limit = 16 * 1024;

std::string row_text(int row) { return "row " + std::to_string(row); }

// Length of the UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t utf8_sequence(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t length = 0;
    unsigned lowest = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    unsigned value = c & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i + k) & 0x3Fu);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return value < lowest || value > 0x10FFFF || surrogate ? 0 : length;
}

// The byte offset of the first thing that is not UTF-8 text, or npos.
std::size_t first_non_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_sequence(text, i);
        if (n == 0 || text[i] == '\0') return i;
        i += n;
    }
    return std::string_view::npos;
}

std::string_view without_bom(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    return text.substr(0, bom.size()) == bom ? text.substr(bom.size()) : text;
}

// Why a header name cannot be a column, or "".
std::string header_problem(const std::string& name, const std::vector<bool>& seen) {
    const std::optional<OrderColumn> column = column_named(name);
    if (column && seen[static_cast<std::size_t>(*column)]) return "the column " + name + " is there twice";
    if (column) return "";
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("password") != std::string::npos || lower.find("psw") != std::string::npos)
        return "the column " + name +
               ": passwords never come from an order file (give them as for any batch)";
    return "\"" + name.substr(0, 40) + "\" is not an order column";
}

// The CSV reader's state between the parser's calls.
struct CsvState {
    OrderFile result;
    std::vector<OrderColumn> header;
    bool in_header = true;
    int record = 0;
    std::vector<std::string> fields;
    bool too_many_fields = false;

    void fail(const std::string& why) {
        if (result.problem.empty()) result.problem = why;
    }

    void field(const char* data, std::size_t size) {
        if (!result.problem.empty()) return;
        // A record wider than every column an order has is kept no further.
        if (fields.size() > order_column_count) {
            too_many_fields = true;
            return;
        }
        fields.emplace_back(data == nullptr ? "" : std::string(data, size));
    }

    void end_record() {
        ++record;
        if (result.problem.empty()) {
            if (in_header)
                take_header();
            else
                take_row();
        }
        fields.clear();
        too_many_fields = false;
    }

    void take_header() {
        in_header = false;
        if (too_many_fields) return fail("the header has more columns than an order has");
        std::vector<bool> seen(order_column_count, false);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string& name = fields[i];
            if (const std::string why = header_problem(name, seen); !why.empty())
                return fail("row 1, column " + std::to_string(i + 1) + ": " + why);
            const OrderColumn column = *column_named(name);
            seen[static_cast<std::size_t>(column)] = true;
            header.push_back(column);
        }
        if (!seen[static_cast<std::size_t>(OrderColumn::reference)])
            fail("the header has no reference column");
    }

    void take_row() {
        if (too_many_fields || fields.size() != header.size())
            return fail(row_text(record) + " has " +
                        (too_many_fields ? "more" : std::to_string(fields.size())) +
                        " cells; the header has " + std::to_string(header.size()));
        OrderCells row;
        row.row = record;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].size() > order_cell_limit)
                return fail(row_text(record) + ", " + column_name(header[i]) + ": the cell is longer than " +
                            std::to_string(order_cell_limit) + " bytes");
            row[header[i]] = std::move(fields[i]);
        }
        result.rows.push_back(std::move(row));
    }
};

void on_field(void* data, std::size_t size, void* state) {
    static_cast<CsvState*>(state)->field(static_cast<const char*>(data), size);
}
void on_record(int /*terminator*/, void* state) { static_cast<CsvState*>(state)->end_record(); }
// Blanks around a cell are part of it: a preset message may begin with them.
int no_blank_is_space(unsigned char /*c*/) { return 0; }

// One JSON value as a cell: a string, a whole number or null.
std::optional<std::string> json_cell(const nlohmann::json& value) {
    if (value.is_null()) return std::string();
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    return std::nullopt;
}

// Why one line of JSON lines cannot be a row, or "" with the row filled in.
std::string json_row(std::string_view line, OrderCells& row) {
    if (line.size() > json_line_limit)
        return "the line is longer than " + std::to_string(json_line_limit) + " bytes";
    const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    if (object.is_discarded()) return "not JSON";
    if (!object.is_object()) return "not a JSON object";
    std::vector<bool> seen(order_column_count, false);
    for (const auto& [key, value] : object.items()) {
        if (const std::string why = header_problem(key, seen); !why.empty()) return why;
        const OrderColumn column = *column_named(key);
        seen[static_cast<std::size_t>(column)] = true;
        const std::optional<std::string> cell = json_cell(value);
        if (!cell) return std::string(column_name(column)) + ": a string, a whole number or null is expected";
        if (cell->size() > order_cell_limit)
            return std::string(column_name(column)) + ": the value is longer than " +
                   std::to_string(order_cell_limit) + " bytes";
        row[column] = *cell;
    }
    return "";
}

bool is_blank_line(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// True when the name ends in `end` (lower case), whatever the case.
bool name_ends_with(const std::string& path, std::string_view end) {
    if (path.size() < end.size()) return false;
    return std::equal(end.begin(), end.end(), path.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char e, char c) { return e == std::tolower(static_cast<unsigned char>(c)); });
}

}  // namespace

const char* column_name(OrderColumn column) { return column_names[static_cast<std::size_t>(column)]; }

std::optional<OrderColumn> column_named(std::string_view name) {
    for (std::size_t i = 0; i < column_names.size(); ++i)
        if (name == column_names[i]) return static_cast<OrderColumn>(i);
    return std::nullopt;
}

bool is_json_lines_name(const std::string& path) {
    return name_ends_with(path, ".jsonl") || name_ends_with(path, ".ndjson");
}

OrderFile parse_order_csv(std::string_view text) {
    text = without_bom(text);
    CsvState state;
    csv_parser parser{};
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        state.result.problem = "out of memory";
        return state.result;
    }
    csv_set_space_func(&parser, no_blank_is_space);
    const std::size_t parsed = csv_parse(&parser, text.data(), text.size(), on_field, on_record, &state);
    const bool whole = parsed == text.size() && csv_fini(&parser, on_field, on_record, &state) == 0;
    if (!whole)
        state.fail(row_text(state.record + 1) + ": " +
                   (csv_error(&parser) == CSV_EPARSE ? "a quote out of place, or a quoted cell never closed"
                                                     : csv_strerror(csv_error(&parser))));
    csv_free(&parser);
    if (state.result.problem.empty() && state.in_header) state.result.problem = "the file is empty";
    if (state.result.problem.empty() && state.result.rows.empty())
        state.result.problem = "the file holds no row";
    if (!state.result.problem.empty()) state.result.rows.clear();
    return state.result;
}

OrderFile parse_order_json_lines(std::string_view text) {
    text = without_bom(text);
    OrderFile result;
    int line_number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++line_number;
        if (is_blank_line(line)) continue;
        OrderCells row;
        row.row = line_number;
        if (const std::string why = json_row(line, row); !why.empty()) {
            result.problem = row_text(line_number) + ": " + why;
            result.rows.clear();
            return result;
        }
        result.rows.push_back(std::move(row));
    }
    if (result.rows.empty()) result.problem = "the file holds no row";
    return result;
}

OrderFile read_order_file(const std::string& path) {
    std::string text;
    const int error = files::read_regular_file(path, order_file_limit, text);
    const std::string problem = error == 0 ? "" : files::read_failure_reason(error, order_file_limit);
    OrderFile result;
    if (!problem.empty()) {
        result.problem = problem;
    } else if (const std::size_t bad = first_non_utf8(text); bad != std::string::npos) {
        result.problem = "not UTF-8 text (byte " + std::to_string(bad + 1) + ")";
    } else {
        result = is_json_lines_name(path) ? parse_order_json_lines(text) : parse_order_csv(text);
    }
    if (!result.problem.empty()) result.problem = path + ": " + result.problem;
    return result;
}
