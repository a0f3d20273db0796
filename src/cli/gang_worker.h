// One cradle of a batch programmed on several cradles, in a process of its
// own: the image, the link and the dialogue are one per process, so each
// cradle runs in a worker forked from the parent after the configuration was
// loaded. The worker runs the same pager steps as a single programming
// (program_entered_pager with the register's hooks) and asks its parent for
// each pager's place in the batch when that pager's programming starts.
//
// Messages are JSON objects, one per line. Worker to parent:
//   {"event":"ready"}                      the port is open
//   {"event":"waiting"}                    waiting for a pager to answer
//   {"event":"next"}                       a pager is in command mode: which one is it?
//   {"event":"step","step":S,"state":"started"|"passed"|"failed","rc":N}
//   {"event":"done","pager":N,"result":R,"refusal":TEXT,"failed_step":S,"mismatch":TEXT}
//   {"event":"out","reason":TEXT}          the cradle leaves the batch
//   {"event":"stopped","pager":N}          ended by a signal (N 0: between pagers)
// Parent to worker, the answer to "next":
//   {"pager":N,"ids":[six addresses]}      program it as pager N with these
//   {"end":TEXT}                           no more pagers: end
#pragma once

#include <string>

#include "workflow/address_advance.h"

struct CradleJob {
    std::string port;
    pgm_info settings;           // the batch: its count, step and marks
    std::string group_password;  // answered to a pager that asks for its password
    bool verify = true;          // read each pager back and compare it
    std::string backup_dir;      // save what each pager held here first; empty: no backup
    bool record = true;          // keep the programming register
    std::string register_location;
    bool allow_reuse = false;
    std::string batch_id;   // the register's id of the whole batch
    int wait_seconds = 30;  // for the cradle's first pager to answer
    int model = 0;          // the model asked for; 0: each pager's own
};

// The worker's whole life on its socket `fd`; returns its exit status.
int run_cradle_worker(int fd, const CradleJob& job);
