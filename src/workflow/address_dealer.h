// The addresses of a batch handed out pager by pager, for cradles that
// start their pagers in any order: each pager that starts takes the next
// pager number of the batch and that pager's addresses, whether the pagers
// before it passed or failed. The same rules as one cradle's batch: the
// advance of increment_addrs, and no pager is given an address outside
// 8..2097151 or a reserved test code (the batch ends before it).
#pragma once

#include <optional>
#include <string>

#include "workflow/address_advance.h"

// One pager of the batch: its number (from 1) and its six addresses.
struct DealtPager {
    int pager = 0;
    std::int32_t ids[6] = {};
};

class AddressDealer {
public:
    // settings: the batch (count, step, marks) with the first pager's addresses.
    explicit AddressDealer(const pgm_info& settings);

    // The next pager, or nothing once the batch is complete or has ended
    // before an unusable address (ended() then says why).
    std::optional<DealtPager> next();

    // Ends the batch: no further pager is given out.
    void close(const std::string& reason);

    int dealt() const { return dealt_; }
    // Why no further pager is given out ("" while they are).
    const std::string& ended() const { return ended_; }
    // True when the batch ended before an address no pager may have.
    bool stopped_at_unusable() const { return unusable_; }

private:
    pgm_info settings_;
    int dealt_ = 0;
    std::string ended_;
    bool unusable_ = false;
};
