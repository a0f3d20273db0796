#include "workflow/address_dealer.h"

AddressDealer::AddressDealer(const pgm_info& settings) : settings_(settings) {}

std::optional<DealtPager> AddressDealer::next() {
    if (!ended_.empty()) return std::nullopt;
    if (dealt_ >= settings_.num_pgrs) {
        ended_ = "all " + std::to_string(settings_.num_pgrs) + " pagers of the batch were given out";
        return std::nullopt;
    }
    const bool advancing = settings_.num_pgrs > 1 && settings_.inc_value != 0;
    if (dealt_ > 0 && advancing) {
        increment_addrs(dealt_, &settings_);
        if (const int slot = first_unusable_address(&settings_); slot >= 0) {
            ended_ = "address " + std::to_string(slot + 1) + " of pager " + std::to_string(dealt_ + 1) +
                     " would be " + std::to_string(settings_.ids[slot]) +
                     ", which no pager may have: the batch ends before that pager";
            unusable_ = true;
            return std::nullopt;
        }
    }
    DealtPager pager;
    pager.pager = ++dealt_;
    for (int slot = 0; slot < 6; ++slot) pager.ids[slot] = settings_.ids[slot];
    return pager;
}

void AddressDealer::close(const std::string& reason) {
    if (ended_.empty()) ended_ = reason;
}
