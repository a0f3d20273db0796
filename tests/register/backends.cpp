#include "backends.h"

#include "register/sqlite_register.h"

namespace register_test {

const std::vector<Backend>& backends() {
    static const std::vector<Backend> all = {
        {"sqlite", [](const std::string& dir) { return reg::open_sqlite_register(dir + "/pagers.db"); },
         [](const std::string& dir) { return reg::open_sqlite_register(dir + "/pagers.db"); }},
    };
    return all;
}

reg::Record programmed(std::uint32_t first, bool first_advanced, std::uint32_t second, bool second_advanced,
                       const std::string& batch_id, int pager) {
    reg::Record r;
    r.action = reg::Action::program;
    r.program = "wideedit";
    r.model = 97;
    r.port = "/dev/ttyS0";
    r.addresses[0] = {first, -1, first_advanced};
    r.addresses[1] = {second, -1, second_advanced};
    r.config = "4.70 \r\n\r";
    r.batch_id = batch_id;
    r.batch_pager = pager;
    return r;
}

}  // namespace register_test
