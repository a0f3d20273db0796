// The addresses of a batch handed out pager by pager: the only advance of a
// batch's addresses, for the editor's batch, the command line's and the
// cradles that start their pagers in any order. Each pager that starts takes
// the next pager number of the batch and that pager's addresses, whether the
// pagers before it passed or failed: the advance of increment_addrs, and no
// pager is given an address outside 8..2097151 or a reserved test code (the
// batch ends before it).
#pragma once

#include <optional>
#include <string>

#include "workflow/address_advance.h"

// One pager of the batch: its number (from 1) and its six addresses.
struct DealtPager {
    int pager = 0;
    std::int32_t ids[6] = {};
};

// The address the advance drove where no pager may have it.
struct UnusableAddress {
    int pager = 0;  // the pager that would have had it
    int slot = 0;   // 0-based
    std::int32_t id = 0;
};

class AddressDealer {
public:
    // settings: the batch (count, step, marks) with the first pager's
    // addresses. When one of those is an address no pager may have, the
    // batch has ended before its first pager (unusable() says which).
    explicit AddressDealer(const pgm_info& settings);

    // The next pager, or nothing once the batch is complete or has ended
    // before an unusable address (ended() then says why).
    std::optional<DealtPager> next();

    // Once every pager is dealt: the addresses the advance gives the place
    // after the batch (the editor's image keeps them for its next batch).
    // Nothing when that advance reaches an address no pager may have
    // (unusable() then says which). The batch's own addresses when it does
    // not advance.
    std::optional<DealtPager> after_batch();

    // Ends the batch: no further pager is given out.
    void close(const std::string& reason);

    // Whether the addresses change from one pager to the next: more than one
    // pager and a step other than 0.
    bool advancing() const { return settings_.num_pgrs > 1 && settings_.inc_value != 0; }

    int dealt() const { return dealt_; }
    // Why no further pager is given out ("" while they are).
    const std::string& ended() const { return ended_; }
    // True when the batch ended before an address no pager may have.
    bool stopped_at_unusable() const { return unusable_.has_value(); }
    const std::optional<UnusableAddress>& unusable() const { return unusable_; }

private:
    // The advance by one pager; false (and the batch ended) when it reaches
    // an address no pager may have.
    bool advance();
    // False (and the batch ended) when the current addresses hold one no
    // pager may have.
    bool usable();
    DealtPager current(int pager) const;

    pgm_info settings_;
    int dealt_ = 0;
    std::string ended_;
    std::optional<UnusableAddress> unusable_;
};
