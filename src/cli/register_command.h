// `register`: what the programming register holds, for stock and
// provisioning staff: list, show and export rows, the next free start of a
// batch, and the release of a pager given back.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "register/register.h"

// The arguments of one `register` command line.
struct RegisterRequest {
    enum class What { none, list, show, export_row, next_free, release, import_file } what = What::none;
    enum class Format { table, csv, json } format = Format::table;
    std::optional<std::uint32_t> cap_code;  // list --cap-code
    std::string since;                      // list --since
    std::string batch_id;                   // list --batch
    std::string reference;                  // list, export --reference: a work order's reference
    std::int64_t row = 0;                   // show, export
    std::string output;                     // export -o
    int count = 0;                          // next-free --count
    int step = 0;                           // next-free --step
    std::uint32_t from = 0;                 // next-free --from
    std::uint32_t release_code = 0;         // release CAP
    std::string import_from;                // import FILE: a workstation's register file
};

// Runs the request on `reg`; results go to `out`, complaints to `err`.
// Returns the exit status.
int run_register_request(const RegisterRequest& request, reg::PagerRegister& reg, std::ostream& out,
                         std::ostream& err);

// The row of the `register` command in the command table.
extern const Command register_command;
