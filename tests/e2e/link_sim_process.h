// pagersim as a child process for the link tests, in a scratch folder of its
// own, stopped with SIGTERM.
#pragma once

#include "e2e_support.h"

#include <string>
#include <vector>

class SimProcess {
public:
    explicit SimProcess(const std::vector<std::string>& options)
        : pager_(PAGERSIM_PATH, dir_.path(), options) {}

    bool ready() const { return pager_.ready(); }
    const std::string& cradle() const { return pager_.cradle(); }
    int stop() { return pager_.stop(); }  // the exit status, -1 when it did not end normally
    nlohmann::json state() const { return pager_.state(); }

private:
    e2e::ScratchDir dir_{"link_sim"};  // before the pager: it lives in here
    e2e::VirtualPager pager_;
};
