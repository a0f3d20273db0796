// Pages 2 to 12 and the behaviour every page shares, in either program.
#include <cstdio>
#include <cstring>
#include <string>

#include "fields_fixture.h"
#include "forms/screen_layout.h"
#include "image/options.h"
#include "image/texts.h"
#include "platform/console.h"

namespace {

using Pages = FieldsTest;

constexpr int SPACE = ' ';

TEST_F(Pages, EveryPageShowsItsFirstHelpAndLeavesOnPgUpUnchanged) {
    for (int page = 1; page <= 15; ++page) {
        SCOPED_TRACE(page);
        recorder.seen.clear();
        keys.ext(kbd::PGUP);
        EXPECT_EQ(run(page), kbd::PGUP);
        ASSERT_GE(reads(), 1u);
        EXPECT_NE(help_at(0), std::string(6 * 75, ' '));
        EXPECT_EQ(rd_wrt, 0);
    }
}

TEST_F(Pages, EndingKeysLeaveAPageFromAnyField) {
    for (int key : {kbd::F2, kbd::F3, kbd::F4, kbd::PGDN}) {
        SCOPED_TRACE(key);
        keys.key(kbd::ENTER).key(kbd::ENTER).ext(key);
        EXPECT_EQ(run(2), key);
    }
    keys.key(kbd::ENTER).key(kbd::ESC);
    EXPECT_EQ(run(9), kbd::ESC);
}

TEST_F(Pages, AToggleIsStoredWhenLeftAndShownOnReentry) {
    rxdt1c(1);
    keys.key(kbd::ENTER).key(kbd::ENTER).key(SPACE).key(SPACE).ext(kbd::PGUP);
    EXPECT_EQ(run(2), kbd::PGUP);
    EXPECT_EQ(rrxdt1c(), 3);
    EXPECT_EQ(rd_wrt, 1);

    keys.ext(kbd::PGDN);
    EXPECT_EQ(run(2), kbd::PGDN);
    EXPECT_EQ(seen_form(reads() - 1, 15, 6, 14), "Numeric       ");
    EXPECT_EQ(seen_cell(reads() - 1, 16, 9).attr, form_attr());
}

TEST_F(Pages, TogglesWrapAfterTheOfferedOptions) {
    // Mail drop offers three of its four modes; data type all five.
    inmod2c(3);
    keys.key(SPACE).ext(kbd::PGUP);
    run(11);
    EXPECT_EQ(rinmod2c(), 1);

    inmod1a(4);
    recorder.seen.clear();
    keys.key(SPACE).ext(kbd::PGUP);
    run(10);
    EXPECT_EQ(seen_form(0, 15, 3, 20), "Urgent Call Paging  ");
    EXPECT_EQ(seen_form(reads() - 1, 15, 3, 20), "Mail Drop with Alert");

    rxdt2c(5);
    keys.key(SPACE).ext(kbd::PGUP);
    run(3);
    EXPECT_EQ(rrxdt2c(), 1);
}

TEST_F(Pages, MovementFollowsEachPagesLayout) {
    struct Case {
        int page;
        std::vector<int> ext_keys;
        int x, y;  // the field edited after the keys
    };
    const Case cases[] = {
        {8, {kbd::DOWN}, 15, 9},  // no middle row on page 8
        {8, {kbd::DOWN, kbd::UP}, 15, 3},
        {9, {kbd::RIGHT, kbd::LEFT, kbd::DOWN, kbd::UP}, 58, 3},  // Up from field 2 to field 1
        {6, {kbd::DOWN}, 31, 8},                                  // fields one above the other
        {6, {kbd::DOWN, kbd::UP}, 35, 4},
        {7, {kbd::DOWN, kbd::DOWN, kbd::UP}, 15, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        recorder.seen.clear();
        for (int k : c.ext_keys) keys.ext(k);
        keys.key(kbd::ESC);
        EXPECT_EQ(run(c.page), kbd::ESC);
        EXPECT_TRUE(edited_at(reads() - 1, c.x, c.y));
    }
    // Down on the lower field of page 6 goes on to the next page.
    keys.ext(kbd::DOWN).ext(kbd::DOWN);
    EXPECT_EQ(run(6), kbd::PGUP);
}

TEST_F(Pages, PresetMessageTextGoesToItsEditStringAndWireImage) {
    keys.key(kbd::ENTER).key(kbd::ENTER).type("Hello").key(kbd::ENTER).ext(kbd::PGUP);
    EXPECT_EQ(run(7), kbd::PGUP);
    EXPECT_STREQ(tei05.data(), "Hello           ");
    EXPECT_EQ(std::memcmp(func03.data(), "Hello           ", 16), 0);
    EXPECT_EQ(rd_wrt, 1);
    EXPECT_EQ(form_text(15, 6, 16), "Hello           ");

    // A full field ends by itself; a typed "<" is not F2.
    keys.type("0123456789abcde<").ext(kbd::PGUP);
    EXPECT_EQ(run(8), kbd::PGUP);
    EXPECT_STREQ(tei013.data(), "0123456789abcde<");
    EXPECT_TRUE(edited_at(reads() - 1, 58, 3));
}

// Control bytes in a message (a hand-edited file, a pager read) show as
// their code-page-437 glyphs in the field's own cells: they move no cursor,
// ring no bell and leave every label alone; the bytes stay as they were.
TEST_F(Pages, ControlBytesInAMessageStayInTheirOwnCells) {
    const char* const texts[] = {"\b\b\b\bXY\r\n\a\t\x1B\x7F\x01.\b\b", "\r\rAB", "\n\n\nCD", "\x08"};
    EditText* const edits[] = {&tei01, &tei03, &tei05, &tei07};
    for (int i = 0; i < 4; ++i) std::snprintf(edits[i]->data(), edits[i]->size(), "%-16s", texts[i]);
    const EditText before = tei03;
    screen(7);
    const std::string labels = form_text(45, 3, 11) + form_text(2, 3, 11) + form_text(2, 6, 11);
    keys.ext(kbd::PGUP);
    EXPECT_EQ(run(7), kbd::PGUP);
    EXPECT_EQ(labels, "MESSAGE 02:MESSAGE 01:MESSAGE 03:");
    EXPECT_EQ(form_text(45, 3, 11) + form_text(2, 3, 11) + form_text(2, 6, 11), labels);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(form_cell(15 + i, 3).ch, static_cast<unsigned char>(tei01[static_cast<std::size_t>(i)]))
            << i;
        EXPECT_EQ(form_cell(58 + i, 3).ch, static_cast<unsigned char>(tei03[static_cast<std::size_t>(i)]))
            << i;
    }
    EXPECT_EQ(form_text(15, 6, 6), "\n\n\nCD ");
    EXPECT_EQ(con::bell_count(), 0u);
    EXPECT_EQ(tei03, before);
    EXPECT_EQ(std::memcmp(func01.data(), tei01.data(), 16), 0);  // sent as they are
}

TEST_F(Pages, MessageOptionsStoreThroughTheirEncoders) {
    rpih(0);  // repeat page inhibit "off"; its encoder counts from 0
    std::strcpy(pwr01.data(), "Power On        ");
    keys.key(kbd::ENTER)
        .key(SPACE)
        .key(SPACE)
        .key(kbd::ENTER)
        .key(kbd::ENTER)
        .type("Good Morning")
        .key(kbd::ESC);
    EXPECT_EQ(run(5), kbd::ESC);
    EXPECT_EQ(rrpih(), 3);
    EXPECT_STREQ(pwr01.data(), "Good Morning    ");
    EXPECT_EQ(std::memcmp(stp01.data(), "Good Morning    ", 16), 0);
}

TEST_F(Pages, MessageDisplayOptionsStoreTheShownLabel) {
    area(1 - 1 + range_indicator_base());  // off
    keys.key(kbd::ENTER).key(kbd::ENTER).key(SPACE).key(SPACE).key(SPACE).key(SPACE).ext(kbd::PGUP);
    EXPECT_EQ(run(12), kbd::PGUP);
    EXPECT_EQ(rarea(), 5);
    EXPECT_EQ(seen_form(reads() - 1, 26, 6, 9), "8 Minutes");
}

}  // namespace
