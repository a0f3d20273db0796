// Pages 2 and 3 (data type) and 10 and 11 (mail drop): one toggle for each
// of the twelve address slots, six to a page.
#include <array>

#include "forms/fields.h"
#include "forms/fields_common.h"
#include "image/options.h"

namespace {

constexpr int slots_per_page = 6;
// Two columns by three rows, filled row by row: slot 3 sits at (58, 6).
constexpr int slot_x[slots_per_page] = {15, 58, 15, 58, 15, 58};
constexpr int slot_y[slots_per_page] = {3, 3, 6, 6, 9, 9};

// Read and store routine of one slot, kept together so that one index picks both. A mixed pair
// would show one slot and change another.
struct slot_codec {
    toggle_read_fn read;
    toggle_store_fn store;
};

using slot_fields = std::array<page_field, slots_per_page>;

// The codec table is taken by reference with its size, so a table without exactly six entries
// fails to compile instead of being read past its end.
slot_fields fields_of(LabelTable labels, int options, const slot_codec (&codec)[slots_per_page]) {
    slot_fields fields;
    for (int i = 0; i < slots_per_page; ++i)
        fields[i] = toggle_field(slot_x[i], slot_y[i], labels, options, codec[i].read, codec[i].store);
    return fields;
}

constexpr int datatype_options = 5;
// Space offers the first three mail drop modes; "Urgent Call Paging" shows
// only when a pager or a file holds it.
constexpr int maildrop_options = 3;

// The order must agree with first_addresses in help_texts.cpp, which names the address for each
// field: index 4 is address 2A in both.
constexpr slot_codec page02_codec[] = {{rrxdt1a, rxdt1a}, {rrxdt1b, rxdt1b}, {rrxdt1c, rxdt1c},
                                       {rrxdt1d, rxdt1d}, {rrxdt2a, rxdt2a}, {rrxdt2b, rxdt2b}};
// Goes on with 2C and 2D, then one slot each for addresses 3 to 6, in the order of
// later_addresses.
constexpr slot_codec page03_codec[] = {{rrxdt2c, rxdt2c}, {rrxdt2d, rxdt2d}, {rrxdt3, rxdt3},
                                       {rrxdt4, rxdt4},   {rrxdt5, rxdt5},   {rrxdt6, rxdt6}};
// Same slot order as page 2, so a field number means the same address on both pages.
constexpr slot_codec page10_codec[] = {{rinmod1a, inmod1a}, {rinmod1b, inmod1b}, {rinmod1c, inmod1c},
                                       {rinmod1d, inmod1d}, {rinmod2a, inmod2a}, {rinmod2b, inmod2b}};
constexpr slot_codec page11_codec[] = {{rinmod2c, inmod2c}, {rinmod2d, inmod2d}, {rinmod3, inmod3},
                                       {rinmod4, inmod4},   {rinmod5, inmod5},   {rinmod6, inmod6}};

slot_fields page02_fields(LabelTable t) { return fields_of(t, datatype_options, page02_codec); }
slot_fields page03_fields(LabelTable t) { return fields_of(t, datatype_options, page03_codec); }
slot_fields page10_fields(LabelTable t) { return fields_of(t, maildrop_options, page10_codec); }
slot_fields page11_fields(LabelTable t) { return fields_of(t, maildrop_options, page11_codec); }

}  // namespace

int fields02(int* rdwrt, LabelTable toggle) { return run_page(2, rdwrt, page02_fields(toggle)); }
int fields03(int* rdwrt, LabelTable toggle) { return run_page(3, rdwrt, page03_fields(toggle)); }
int fields10(int* rdwrt, LabelTable maildrop_t) { return run_page(10, rdwrt, page10_fields(maildrop_t)); }
int fields11(int* rdwrt, LabelTable maildrop_t) { return run_page(11, rdwrt, page11_fields(maildrop_t)); }

page_contents shown_slot_page(int page, LabelTable labels) {
    slot_fields fields{};
    // Callers must pass 2, 3, 10 or 11. Another number would get the fields of page 11 combined
    // with the static labels of its own page.
    switch (page) {
    case 2: fields = page02_fields(labels); break;
    case 3: fields = page03_fields(labels); break;
    case 10: fields = page10_fields(labels); break;
    default: fields = page11_fields(labels); break;
    }
    return contents_of(page, fields);
}
