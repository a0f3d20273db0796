// Pages 2 and 3 (data type) and 10 and 11 (mail drop): one toggle for each
// of the twelve address slots, six to a page.
#include "forms/fields.h"
#include "forms/fields_common.h"
#include "image/options.h"

namespace {

constexpr int slots_per_page = 6;
constexpr int slot_x[slots_per_page] = {15, 58, 15, 58, 15, 58};
constexpr int slot_y[slots_per_page] = {3, 3, 6, 6, 9, 9};

struct slot_codec {
    toggle_read_fn read;
    toggle_store_fn store;
};

int run_slot_page(int page, int* rdwrt, LabelTable labels, int options,
                  const slot_codec (&codec)[slots_per_page]) {
    page_field fields[slots_per_page];
    for (int i = 0; i < slots_per_page; ++i)
        fields[i] = toggle_field(slot_x[i], slot_y[i], labels, options, codec[i].read, codec[i].store);
    return run_page(page, rdwrt, fields, slots_per_page);
}

constexpr int datatype_options = 5;
// Space offers the first three mail drop modes; "Urgent Call Paging" shows
// only when a pager or a file holds it.
constexpr int maildrop_options = 3;

}  // namespace

int fields02(int* rdwrt, LabelTable toggle) {
    static constexpr slot_codec codec[] = {{rrxdt1a, rxdt1a}, {rrxdt1b, rxdt1b}, {rrxdt1c, rxdt1c},
                                           {rrxdt1d, rxdt1d}, {rrxdt2a, rxdt2a}, {rrxdt2b, rxdt2b}};
    return run_slot_page(2, rdwrt, toggle, datatype_options, codec);
}

int fields03(int* rdwrt, LabelTable toggle) {
    static constexpr slot_codec codec[] = {{rrxdt2c, rxdt2c}, {rrxdt2d, rxdt2d}, {rrxdt3, rxdt3},
                                           {rrxdt4, rxdt4},   {rrxdt5, rxdt5},   {rrxdt6, rxdt6}};
    return run_slot_page(3, rdwrt, toggle, datatype_options, codec);
}

int fields10(int* rdwrt, LabelTable maildrop_t) {
    static constexpr slot_codec codec[] = {{rinmod1a, inmod1a}, {rinmod1b, inmod1b}, {rinmod1c, inmod1c},
                                           {rinmod1d, inmod1d}, {rinmod2a, inmod2a}, {rinmod2b, inmod2b}};
    return run_slot_page(10, rdwrt, maildrop_t, maildrop_options, codec);
}

int fields11(int* rdwrt, LabelTable maildrop_t) {
    static constexpr slot_codec codec[] = {{rinmod2c, inmod2c}, {rinmod2d, inmod2d}, {rinmod3, inmod3},
                                           {rinmod4, inmod4},   {rinmod5, inmod5},   {rinmod6, inmod6}};
    return run_slot_page(11, rdwrt, maildrop_t, maildrop_options, codec);
}
