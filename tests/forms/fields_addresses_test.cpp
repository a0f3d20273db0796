// Page 1: the address checks, the subaddresses and the re-store after address 1.
#include "fields_fixture.h"
#include "image/addresses.h"

namespace {

using Addresses = FieldsTest;

constexpr int SPACE = ' ';

// Seven digits fill an address field and end it, so no Enter follows the codes. The Enter after
// the first code closes the error box, and the second code is typed into the same field.
TEST_F(Addresses, ReservedCodesAreRefusedAndTheFieldStays) {
    keys.key(kbd::ENTER)
        .type("2018540")
        .key(kbd::ENTER)  // error 19, then its key
        .type("2018544")
        .key(kbd::ESC);
    EXPECT_EQ(run(1), kbd::ESC);
    EXPECT_TRUE(ever_shown("RESERVED CAP CODES SELECTED !"));
    EXPECT_EQ(radrs2(), 2018544u);
    EXPECT_EQ(rd_wrt, 1);
}

// The reserved range is 2018536 to 2018543 inclusive; the codes just outside it, 2018535 and
// 2018544, must be stored.
TEST_F(Addresses, ReservedRangeEndsAtItsFirstAndLastTestCode) {
    const struct {
        std::uint32_t code;
        bool reserved;
    } cases[] = {{2018535, false}, {2018536, true}, {2018543, true}, {2018544, false}};
    for (const auto& c : cases) {
        // Each case starts from a fresh image with 16 in address 2, so a refused code can be told
        // by the 16 still being there. The recorded screens are cleared too, because ever_shown
        // searches all of them and would find the box of an earlier case.
        reset_pager_image();
        adrs2(16);
        recorder.seen.clear();
        keys.clear();
        keys.key(kbd::ENTER).type(std::to_string(c.code)).key(kbd::ENTER);
        // This Enter is queued only if a box is expected; otherwise it would act on the next
        // field.
        if (c.reserved) keys.key(kbd::ENTER);  // error 19, then its key
        keys.key(kbd::ESC);
        EXPECT_EQ(run(1), kbd::ESC) << c.code;
        EXPECT_EQ(ever_shown("RESERVED CAP CODES SELECTED !"), c.reserved) << c.code;
        EXPECT_EQ(radrs2(), c.reserved ? 16u : c.code) << c.code;
    }
}

// A typed 0 is refused in address 1, while an empty entry keeps the old 8 and lets the user move
// on. rd_wrt stays 0 at the end.
TEST_F(Addresses, AddressOneMustBeSetButMayBeLeftAsItIs) {
    adrs1(8);
    keys.type("0")
        .key(kbd::ENTER)
        .key(kbd::ENTER)  // error 0, then its key
        .key(kbd::ENTER)  // empty entry: kept
        .key(kbd::ESC);
    EXPECT_EQ(run(1), kbd::ESC);
    EXPECT_TRUE(ever_shown("Must Enter a Valid Address for Address 1"));
    EXPECT_EQ(radrs1(), 8u);
    EXPECT_EQ(rd_wrt, 0);
    EXPECT_TRUE(edited_at(reads() - 1, 57, 2));  // moved on to address 2
}

TEST_F(Addresses, ARefusedAddressKeepsTheFieldUntilEscF2OrF3) {
    adrs2(16);
    keys.key(kbd::ENTER)
        .type("5")
        .ext(kbd::F4)
        .key(kbd::ENTER)  // error 1, then its key
        .type("3000000")
        .key(kbd::ENTER)
        .key(kbd::ENTER)  // error 1 again
        .type("7")
        .ext(kbd::F2);  // refused, but F2 leaves
    EXPECT_EQ(run(1), kbd::F2);
    EXPECT_TRUE(ever_shown("Number out of range or not a multiple of eight"));
    EXPECT_EQ(radrs2(), 16u);
    EXPECT_EQ(rd_wrt, 1);  // a typed value counts as a change even when refused
}

// The seventh digit ends the field, so Esc is already read in address 2. Leading zeros count as
// typed digits but not in the value, which is 1234, and address 2, which is unset, shows dashes.
TEST_F(Addresses, SevenDigitsMoveOnAndShowWithLeadingZeros) {
    keys.type("0001234").key(kbd::ESC);
    EXPECT_EQ(run(1), kbd::ESC);
    EXPECT_EQ(radrs1(), 1234u);
    EXPECT_EQ(form_text(14, 2, 7), "0001234");
    EXPECT_EQ(form_cell(14, 2).attr, form_attr());
    EXPECT_EQ(form_text(57, 2, 7), "-------");
    EXPECT_TRUE(edited_at(reads() - 1, 57, 2));
}

TEST_F(Addresses, ZeroClearsAnAddressAndItsSubaddressThenDoesNothing) {
    adrs1(8);
    adrs3(16, 1);
    // The two Enters pass addresses 1 and 2, and the 0 clears address 3. The Space then turns the
    // subaddress of an address that no longer exists, which must not bring the address back.
    keys.key(kbd::ENTER).key(kbd::ENTER).type("0").key(kbd::ENTER).key(SPACE).key(kbd::ENTER).key(kbd::ESC);
    EXPECT_EQ(run(1), kbd::ESC);
    // Compared with "at least", since values from no_address upward count as unset; print_ids
    // shows dashes for 0xFFFFFFFF as well.
    EXPECT_GE(radrs3(), no_address);
    EXPECT_EQ(form_text(22, 4, 7), "-------");
}

// Two Spaces take the subaddress from index 0 to index 2, shown as "C". Esc still stores it, and
// the address beside it keeps its 16.
TEST_F(Addresses, SubaddressIsStoredWithItsAddressWhateverKeyEndsIt) {
    adrs1(8);
    adrs3(16, 0);
    keys.key(kbd::ENTER)
        .key(kbd::ENTER)
        .key(kbd::ENTER)  // to the subaddress of address 3
        .key(SPACE)
        .key(SPACE)
        .key(kbd::ESC);
    EXPECT_EQ(run(1), kbd::ESC);
    EXPECT_EQ(rma3(), subaddress_code(2));
    EXPECT_EQ(radrs3(), 16u);
    EXPECT_EQ(form_text(48, 4, 1), "C");
    EXPECT_EQ(rd_wrt, 1);
}

// Storing address 1 must leave the other addresses, their subaddresses and the unset state of
// address 4 as they were. Addresses 3 and 6 carry different subaddresses, so a mix-up between them
// would show.
TEST_F(Addresses, AddressesTwoToSixSurviveAChangeOfAddressOne) {
    adrs1(8);
    adrs2(16);
    adrs3(24, 1);
    adrs6(2097144, 3);
    keys.type("1234567").ext(kbd::PGUP);
    EXPECT_EQ(run(1), kbd::PGUP);
    EXPECT_EQ(radrs1(), 1234567u);
    EXPECT_EQ(radrs2(), 16u);
    EXPECT_EQ(radrs3(), 24u);
    EXPECT_EQ(rma3(), subaddress_code(1));
    EXPECT_EQ(radrs6(), 2097144u);
    EXPECT_EQ(rma6(), subaddress_code(3));
    EXPECT_GE(radrs4(), no_address);
}

TEST_F(Addresses, ShowsAddressesAsSevenDigitsOrDashes) {
    // print_ids is called here without a page around it, so the test sets up the form window that
    // the positions refer to.
    con::window(2, 4, 79, 14);
    print_ids(0, 7, 1, 1, 8);
    EXPECT_EQ(form_text(1, 1, 7), "0000008");
    print_ids(0, 7, 1, 1, no_address);
    EXPECT_EQ(form_text(1, 1, 7), "-------");
    // The first two arguments are background and foreground: 1 and 14 give the attribute 0x1E
    // checked below.
    print_ids(1, 14, 1, 1, 0xFFFFFFFFu);
    EXPECT_EQ(form_text(1, 1, 7), "-------");
    EXPECT_EQ(form_cell(1, 1).attr, 0x1E);
}

}  // namespace
