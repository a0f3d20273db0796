#include "workflow/address_dealer.h"

// The first pager's addresses are checked as every later pager's are.
AddressDealer::AddressDealer(const pgm_info& settings) : settings_(settings) { usable(); }

bool AddressDealer::usable() {
    const int slot = first_unusable_address(&settings_);
    if (slot < 0) return true;
    unusable_ = UnusableAddress{dealt_ + 1, slot, settings_.ids[slot]};
    ended_ = "address " + std::to_string(slot + 1) + " of pager " + std::to_string(dealt_ + 1) +
             " would be " + std::to_string(settings_.ids[slot]) +
             ", which no pager may have: the batch ends before that pager";
    return false;
}

bool AddressDealer::advance() {
    if (!advancing()) return true;
    increment_addrs(dealt_, &settings_);
    return usable();
}

DealtPager AddressDealer::current(int pager) const {
    DealtPager dealt;
    dealt.pager = pager;
    for (int slot = 0; slot < 6; ++slot) dealt.ids[slot] = settings_.ids[slot];
    return dealt;
}

std::optional<DealtPager> AddressDealer::next() {
    if (!ended_.empty()) return std::nullopt;
    if (dealt_ >= settings_.num_pgrs) {
        ended_ = "all " + std::to_string(settings_.num_pgrs) + " pagers of the batch were given out";
        return std::nullopt;
    }
    if (dealt_ > 0 && !advance()) return std::nullopt;
    return current(++dealt_);
}

std::optional<DealtPager> AddressDealer::after_batch() {
    if (unusable_ || dealt_ < settings_.num_pgrs || !advance()) return std::nullopt;
    return current(dealt_ + 1);
}

void AddressDealer::close(const std::string& reason) {
    if (ended_.empty()) ended_ = reason;
}
