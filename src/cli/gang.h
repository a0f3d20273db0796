// A batch programmed on several cradles at once: one worker process per
// cradle (cli/gang_worker.h) under this parent, which gives each pager its
// place in the batch when its programming starts (AddressDealer), gathers
// what the cradles report, shows it, and on SIGINT or SIGTERM stops every
// cradle after its current step at the latest.
#pragma once

#include <string>
#include <vector>

#include "workflow/address_advance.h"

struct GangRequest {
    std::vector<std::string> ports;  // one cradle each, in this order on the screen
    pgm_info settings;               // count, step, marks and the first pager's addresses
    std::string group_password;
    bool verify = true;
    std::string backup_dir;
    bool record = true;  // keep the programming register
    std::string register_location;
    bool allow_reuse = false;
    bool json = false;
    int wait_seconds = 30;  // for each cradle's first pager to answer
    int model = 0;          // the model asked for; 0: each pager's own
};

// Runs the batch with the image as loaded (each worker starts from it) and
// returns the exit status: 0 when every pager of the batch passed, 1 when a
// pager failed or the batch ended short of its count, 4 when no cradle's
// port could be opened, 5 when no cradle found a pager, 10 when a cradle's
// pager is not the model asked for (it is not written), 128 + the signal
// when a signal ended it.
int run_gang(const GangRequest& request);
