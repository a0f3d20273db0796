#include "workflow/batch_image.h"

#include "image/addresses.h"
#include "image/family.h"
#include "workflow/pager_steps.h"

void init_pgm_info(pgm_info* pinfo) {
    *pinfo = pgm_info{};
    const PagerAddresses addresses = image_addresses();
    for (int slot = 0; slot < 6; ++slot) pinfo->ids[slot] = addresses.ids[slot];
}

void store_ids_in_image(const pgm_info* pinfo) {
    using SubaddressReader = int (*)();
    using AddressWriter = int (*)(std::uint32_t, int);
    static constexpr SubaddressReader subaddress[4] = {rma3, rma4, rma5, rma6};
    static constexpr AddressWriter writers[4] = {adrs3, adrs4, adrs5, adrs6};
    const auto id = [pinfo](int slot) { return static_cast<std::uint32_t>(pinfo->ids[slot]); };
    // Address 1 first: storing it may rewrite the frame shared by addresses 2 to 6.
    adrs1(id(0));
    adrs2(id(1));
    for (int i = 0; i < 4; ++i) writers[i](id(i + 2), subaddress[i]() - this_family().subaddress_base);
}

void store_ids_in_image(const DealtPager& dealt) {
    pgm_info settings;
    for (int slot = 0; slot < 6; ++slot) settings.ids[slot] = dealt.ids[slot];
    store_ids_in_image(&settings);
}
