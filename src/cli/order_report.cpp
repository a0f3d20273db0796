/*
 * Keeps the report's lines in memory and, on each change, renders all of them as CSV and hands the
 * text to a replacement file. The file on disk is thus rewritten from the list and never appended
 * to.
 */
#include "cli/order_report.h"

#include <algorithm>
#include <cstdio>

#include "cli/report.h"
#include "tui/file_open_close.h"

namespace {

std::string code_text(std::uint32_t code) { return code == 0 ? "" : std::to_string(code); }

}  // namespace

std::string OrderReport::text() const {
    std::string out =
        "reference,row,result,address1,address2,address3,address4,address5,address6,time,cradle,workstation,"
        "register_row,detail\r\n";
    for (const ReportLine& l : lines_) {
        out += csv_field(l.reference) + ',' + std::to_string(l.row) + ',' + csv_field(l.result);
        for (const std::uint32_t code : l.codes) out += ',' + code_text(code);
        out += ',' + csv_field(l.time) + ',' + csv_field(l.cradle) + ',' + csv_field(l.workstation) + ',' +
               (l.register_row == 0 ? "" : std::to_string(l.register_row)) + ',' + csv_field(l.detail) +
               "\r\n";
    }
    return out;
}

std::string OrderReport::put(const ReportLine& line) {
    if (path_.empty()) return "";
    const auto same_row = [&line](const ReportLine& l) { return l.row == line.row; };
    // The order row number is the key. A second put for row 5 overwrites its line where it stands,
    // so lines stay in the order in which their rows were first reported, which need not be row
    // order.
    if (const auto found = std::find_if(lines_.begin(), lines_.end(), same_row); found != lines_.end())
        *found = line;
    else
        lines_.push_back(line);
    ReplacementFile file = create_replacement(path_.c_str());
    if (const std::string failure = write_replacement(file, text()); !failure.empty())
        return path_ + ": the report cannot be written: " + failure;
    return "";
}
