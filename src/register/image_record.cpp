/*
 * Turns the pager image into a register row by walking the six address slots through two parallel
 * tables of decoder functions, one for cap codes and one for subaddresses.
 */
#include "register/image_record.h"

#include "config/config_file.h"
#include "image/addresses.h"
#include "image/family.h"
#include "image/model.h"

namespace reg {

namespace {

using AddressReader = std::uint32_t (*)();
using SubaddressReader = int (*)();

constexpr AddressReader address_readers[address_count] = {radrs1, radrs2, radrs3, radrs4, radrs5, radrs6};
constexpr SubaddressReader subaddress_readers[address_count] = {nullptr, nullptr, rma3, rma4, rma5, rma6};

}  // namespace

Record record_of_image(Action action) {
    Record record;
    record.action = action;
    record.model = pauid;
    const int subaddress_base = this_family().subaddress_base;
    for (int slot = 0; slot < address_count; ++slot) {
        AddressEntry& a = record.addresses[slot];
        const std::uint32_t id = address_readers[slot]();
        // An id at or above no_address becomes 0, the register's mark for an empty slot, whose
        // function then stays -1 as it does for addresses 1 and 2.
        a.cap_code = id >= no_address ? 0 : id;
        if (a.cap_code != 0 && subaddress_readers[slot] != nullptr)
            a.function = subaddress_readers[slot]() - subaddress_base;
    }
    record.config = format_config();
    return record;
}

}  // namespace reg
