// The register backends the shared cases run against, each a fresh empty
// register for one test.
#pragma once

#include "register/register.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace register_test {

struct Backend {
    std::string name;
    // A fresh register; `scratch` is a folder of the test's own. Null when
    // the backend is not there (no scratch server in this run).
    std::function<std::unique_ptr<reg::PagerRegister>(const std::string& scratch)> open;
    // A second connection to the same register as the last open().
    std::function<std::unique_ptr<reg::PagerRegister>(const std::string& scratch)> reopen;
};

const std::vector<Backend>& backends();

// The scratch server of the test run (empty when none was started), and a
// register location on it whose tables go into `schema`.
std::string pg_admin_conninfo();
std::string pg_location(const std::string& schema);

// `openers` processes open (and so create) the register at `location` at
// the same moment, `rounds` times over a fresh location each; the messages
// of the opens that failed.
std::vector<std::string> first_opens_at_once(const std::function<std::string()>& fresh_location, int openers,
                                             int rounds);

inline void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

// The statements that turn a register back into one of `version` (1 or 2)
// as an older program left it; `prefix` names the server's schema ("s.").
std::string downgrade_sql(int version, const std::string& prefix = "");

// A programming record of a pager in a batch: addresses 1 and 2 as given, the
// marked ones advanced by the batch.
reg::Record programmed(std::uint32_t first, bool first_advanced, std::uint32_t second, bool second_advanced,
                       const std::string& batch_id, int pager);

}  // namespace register_test
