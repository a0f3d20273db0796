// Page 1: the six cap-code addresses and the subaddresses of addresses 3 to 6.
#include <cstdint>
#include <cstdlib>

#include "forms/fields.h"
#include "forms/fields_common.h"
#include "forms/help_texts.h"
#include "forms/interlocks.h"
#include "image/addresses.h"
#include "image/family.h"
#include "tui/error_msg.h"
#include "tui/system_settings.h"

namespace {

// Edits the addresses as fields that store into the pager image when they are left. fields01 turns
// the field number into an address or a subaddress, runs the matching editor, and lets inc_field1
// choose the next field or end the page. An address from 3 up and its subaddress are stored by one
// call, so each of the two editors first reads the other half back from the image. shown_page01
// gathers the same values as text without editing them.
constexpr int address_digits = 7;
constexpr int address_count = 6;
// Addresses 1 and 2 have one field each and addresses 3 to 6 have two, which makes 2 + 4 * 2 = 10
// fields, numbered 0 to 9.
constexpr int last_field = 9;
constexpr int subaddress_x = 48;
constexpr int address_x[address_count] = {14, 57, 22, 22, 22, 22};
constexpr int address_y[address_count] = {2, 2, 4, 6, 8, 10};

constexpr int error_address1_required = 0;
constexpr int error_out_of_range = 1;
constexpr int error_previous_address = 2;
constexpr int error_reserved = 19;

std::uint32_t read_address(int n) {
    switch (n) {
    case 1: return radrs1();
    case 2: return radrs2();
    case 3: return radrs3();
    case 4: return radrs4();
    case 5: return radrs5();
    default: return radrs6();
    }
}

// The subaddress of address n (3..6) as an index 0..3 (A..D).
int subaddress_index(int n) {
    int code = 0;
    switch (n) {
    case 3: code = rma3(); break;
    case 4: code = rma4(); break;
    case 5: code = rma5(); break;
    default: code = rma6(); break;
    }
    // Families may number the letters from different bases; with a base of 1, code 3 becomes index
    // 2, which is C. store_address takes the same index, so a value read here can go straight
    // back.
    return code - this_family().subaddress_base;
}

int store_address(int n, std::uint32_t id, int sub) {
    switch (n) {
    case 1: return adrs1(id);
    case 2: return adrs2(id);
    case 3: return adrs3(id, sub);
    case 4: return adrs4(id, sub);
    case 5: return adrs5(id, sub);
    default: return adrs6(id, sub);
    }
}

// Stores address n again with its current subaddress; an unset address as 0.
int restore_address(int n, std::uint32_t id) {
    const int sub = n >= 3 ? subaddress_index(n) : 0;
    return store_address(n, id >= no_address ? 0 : id, sub);
}

// Address field n (1..6). Only Esc, F2 and F3 leave an address that the
// encoder refuses.
int edit_address(int n, int* rdwrt) {
    const int x = address_x[n - 1];
    const int y = address_y[n - 1];
    std::uint32_t kept[address_count] = {};
    // All six are read before anything is stored: a new address 1 changes bits the others share,
    // and reading them afterwards could give different numbers.
    for (int i = 0; i < address_count; ++i) kept[i] = read_address(i + 1);
    const std::uint32_t shown = kept[n - 1];
    print_ids(colors[form_fg], colors[form_bg], x, y, shown);

    int key = 0;
    for (;;) {
        use_reversed_colours();
        char entry[address_digits + 1] = {};
        key = do_field(address_digits, x, y, entry, ENTRY_DIGITS, 0);
        int result = 0;
        bool explained = false;
        // Digits typed before Esc, F2 or F3 are tried too: "12" and then Esc still attempts to
        // store 12. Those keys only keep a refusal from repeating the entry.
        if (entry[0] != '\0') {
            // Seven digits give at most 9999999, so the conversion cannot overflow 32 bits.
            const auto id = static_cast<std::uint32_t>(std::strtoul(entry, nullptr, 10));
            if (is_test_code(id)) {
                error_msg(error_reserved);
                result = -1;
                explained = true;
            } else if (n == 1 && id == 0) {
                error_msg(error_address1_required);
                result = -1;
                explained = true;
            } else {
                result = store_address(n, id, n >= 3 ? subaddress_index(n) : 0);
                *rdwrt = 1;
            }
        } else if (n != 1) {
            // An empty entry keeps the address but stores it again, so the encoder can still
            // refuse it. Address 1 skips this step and counts as accepted.
            result = restore_address(n, shown);
        }
        if (result >= 0 || abandons_field(key)) break;
        if (!explained) error_msg(error_out_of_range);
    }

    // This runs however field 1 was left, even after Esc or an empty entry.
    if (n == 1) {
        // Addresses 2 to 6 share frame bits with address 1: storing them
        // again brings those bits up to date. Refusals are not reported.
        for (int i = 2; i <= address_count; ++i) restore_address(i, kept[i - 1]);
    }
    return key;
}

// Subaddress field of address n (3..6): stored with the address whatever
// key ends it.
int edit_subaddress(int n, int* rdwrt, LabelTable toggle) {
    const int y = address_y[n - 1];
    int index = subaddress_index(n);
    use_reversed_colours();
    // The label helpers count from 1 and the toggle engine from 0, hence the + 1 here but not in
    // the next call.
    show_label(subaddress_x, y, toggle, index + 1);
    const int key = toggle_fields(&index, toggle, rdwrt, 4, subaddress_x, y);
    // The subaddress has no store of its own, so the address is read back and stored along with
    // it, as 0 when none is set.
    const std::uint32_t id = read_address(n);
    if (store_address(n, id >= no_address ? 0 : id, index) < 0) error_msg(error_previous_address);
    return key;
}

}  // namespace

page_contents shown_page01(LabelTable subaddr_t) {
    page_contents c = labels_of(1);
    for (int n = 1; n <= address_count; ++n) {
        c.values.push_back({address_x[n - 1], address_y[n - 1], address_text(read_address(n))});
        if (n >= 3)
            c.values.push_back(
                {subaddress_x, address_y[n - 1], label_text(subaddr_t, subaddress_index(n) + 1)});
    }
    return c;
}

int fields01(int* rdwrt, LabelTable toggle) {
    select_form_window();
    update_ids(toggle);
    int field = 0;
    int key = 0;
    while (!ends_page(key)) {
        // From field 2 on, even fields are addresses and odd ones their subaddresses: field 4
        // gives address 4 / 2 + 2 = 4, and field 5 gives subaddress (5 + 3) / 2 = 4.
        mess_area(1, field);
        if (field <= 1)
            key = edit_address(field + 1, rdwrt);
        else if (field % 2 == 0)
            key = edit_address(field / 2 + 2, rdwrt);
        else
            key = edit_subaddress((field + 3) / 2, rdwrt, toggle);
        use_form_colours();
        if (!abandons_field(key)) update_ids(toggle);
        // At the last field inc_field1 turns Enter, Right or Down into the next-page key, which
        // then ends the loop.
        field = inc_field1(field, &key, last_field);
    }
    return key;
}
