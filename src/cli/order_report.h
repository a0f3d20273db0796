// The report of a work order: one CSV row per order row, saying what became
// of it. The file is replaced whole after each row, so that what is on the
// disk is always a whole report, whenever the run ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ReportLine {
    std::string reference;
    int row = 0;                           // the order row
    std::string result;                    // "passed", "failed", "done before", "problem", ...
    std::array<std::uint32_t, 6> codes{};  // the cap codes the pager got (0: none)
    std::string time;                      // UTC, when the pager was done
    std::string cradle;                    // the port
    std::string workstation;
    std::int64_t register_row = 0;  // 0: not recorded
    std::string detail;             // the failing step, the difference, the problem
};

class OrderReport {
public:
    // `path` empty: no report is kept.
    explicit OrderReport(std::string path) : path_(std::move(path)) {}

    // Sets the line of that order row (a new one, or in place of its
    // earlier line) and writes the whole report again. Returns why the
    // report could not be written, or "".
    std::string put(const ReportLine& line);

    // The report as it stands, header first.
    std::string text() const;

private:
    std::string path_;
    std::vector<ReportLine> lines_;
};
