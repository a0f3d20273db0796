/*
 * Checks the keyboard-driven input of single form fields: typed text, padded strings with a store
 * callback, moves between fields, and toggles that cycle through labels. A test queues its keys
 * before the call, because the engine reads keys until one ends the field, and then looks at the
 * returned key, the screen cells and what the callbacks saw. do_field edits raw text, go_field_str
 * adds an old value, padding, storing and asking again, and the ending key goes to inc_field1 to
 * pick the next field. The callbacks are static functions and share static variables, which SetUp
 * resets, except read_code, which the toggle tests set themselves.
 */
#include "forms/field_engine.h"

#include <string>

#include "../tui/screen_fixture.h"
#include "image/model.h"

namespace {

// 176 is the light shade block of code page 437, the filler for cells that hold no typed character
// yet.
const std::string shade(int n) { return std::string(static_cast<std::size_t>(n), static_cast<char>(176)); }

class FieldEngineTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        help_key_sel = 0;
        stores = 0;
        refuse = false;
        // No toggle test stores -100, so a store that did not run cannot pass for one that did.
        stored_code = -100;
        // Window position (1, 1) is screen cell (2, 4), so the field at (10, 2) used throughout
        // begins at screen cell (11, 5).
        con::window(2, 4, 79, 14);  // the form window
        con::textattr(0x07);
    }
    // Field cell at window position (x, y) of the form window.
    static std::string field_text(int x, int y, int len) { return text_at(1 + x, 3 + y, len); }

    // Store callback without an argument, as go_field_str takes it: -1 refuses the value and 1
    // accepts it.
    static int count_store() {
        ++stores;
        return refuse ? -1 : 1;
    }
    // Store callback of the toggles. It returns the code itself on success, so only a code that is
    // not negative can count as stored.
    static int store_code(int code) {
        ++stores;
        stored_code = code;
        return refuse ? -1 : code;
    }
    static inline int stores = 0;
    static inline bool refuse = false;
    static inline int stored_code = -100;
    static inline int read_code = 1;
    static int read_current() { return read_code; }

    char input[80]{};
};

// --- do_field -----------------------------------------------------------

TEST_F(FieldEngineTest, TypingStandsRightAlignedBehindShadeCells) {
    keys.type("12").key(kbd::ENTER);
    EXPECT_EQ(do_field(4, 10, 2, input, ENTRY_DIGITS, 0), kbd::ENTER);
    EXPECT_STREQ(input, "12");
    EXPECT_EQ(field_text(10, 2, 4), shade(2) + "12");

    // The buffer still holds "12" from the first call, yet the result is "1": do_field starts from
    // an empty entry. Esc ends the field without discarding what was typed.
    keys.type("12").key(kbd::BACKSPACE).key(kbd::ESC);
    EXPECT_EQ(do_field(4, 10, 2, input, ENTRY_DIGITS, 0), kbd::ESC);
    EXPECT_STREQ(input, "1");
    EXPECT_EQ(field_text(10, 2, 4), shade(3) + "1");
}

// The fourth character fills the four cells and ends the field with no Enter. The returned key
// carries that character, and inc_field1 steps from 3 to 4 while leaving the key as it is.
TEST_F(FieldEngineTest, FullFieldEndsByItselfAndMovesToTheNextField) {
    keys.type("1234");
    const int key = do_field(4, 10, 2, input, ENTRY_DIGITS, 0);
    EXPECT_TRUE(is_field_filled(key));
    EXPECT_EQ(filled_char(key), '4');
    EXPECT_STREQ(input, "1234");
    EXPECT_EQ(keys.pending(), 0u);
    int k = key;
    EXPECT_EQ(inc_field1(3, &k, 7), 4);
    EXPECT_EQ(k, key);
}

// Typed characters that share their codes with F2..F4 and the arrows.
TEST_F(FieldEngineTest, LastTypedCharacterIsNeverTakenForANavigationKey) {
    for (const char c : std::string("<=>HIKMPQ")) {
        keys.clear();
        // "ab" fills two of the three cells, so the character under test is the one that ends the
        // field and comes back inside the key.
        keys.type(std::string("ab") + c);
        int key = do_field(3, 10, 2, input, ENTRY_PRINTABLE, 0);
        EXPECT_EQ(filled_char(key), c);
        // The returned key must differ from the bare character code: "<" is 60, which is also the
        // scan code of F2.
        EXPECT_NE(key, static_cast<int>(c));
        EXPECT_EQ(inc_field1(2, &key, 5), 3) << c;
        EXPECT_FALSE(key == kbd::PGUP || key == kbd::PGDN) << c;
    }
}

TEST_F(FieldEngineTest, PasswordFieldShowsAsterisks) {
    keys.type("ab").key(kbd::ENTER);
    do_field(5, 10, 2, input, ENTRY_PRINTABLE, 1);
    EXPECT_STREQ(input, "ab");
    EXPECT_EQ(field_text(10, 2, 5), shade(3) + "**");
}

// Five keys are refused: Backspace on an empty entry, a letter in a digit field, F5, Home and a
// code above ASCII. Each rings once, and the field goes on to take the 7.
TEST_F(FieldEngineTest, RefusedKeysRingTheBellAndStoreNothing) {
    const unsigned bells = con::bell_count();
    keys.key(kbd::BACKSPACE).type("a").ext(kbd::F5).ext(kbd::HOME).key(0xE9).type("7").key(kbd::ENTER);
    EXPECT_EQ(do_field(3, 10, 2, input, ENTRY_DIGITS, 0), kbd::ENTER);
    EXPECT_STREQ(input, "7");
    EXPECT_EQ(con::bell_count(), bells + 5);
}

// In a name entry these keys ring the bell and the field stays open, so that half of the loop
// needs an Enter to get out.
TEST_F(FieldEngineTest, NavigationAndFunctionKeysEndAFieldExceptForNameEntry) {
    for (const int scan :
         {kbd::F2, kbd::F3, kbd::F4, kbd::UP, kbd::PGUP, kbd::LEFT, kbd::RIGHT, kbd::DOWN, kbd::PGDN}) {
        keys.clear();
        keys.ext(scan);
        EXPECT_EQ(do_field(3, 10, 2, input, ENTRY_PRINTABLE, 0), scan);

        keys.clear();
        const unsigned bells = con::bell_count();
        keys.ext(scan).key(kbd::ENTER);
        EXPECT_EQ(do_field(3, 10, 2, input, ENTRY_NAME, 0), kbd::ENTER);
        EXPECT_EQ(con::bell_count(), bells + 1);
    }
}

TEST_F(FieldEngineTest, F1ShowsTheHelpOfTheModeAndTheFieldGoesOn) {
    record_screens();
    help_key_sel = 1;
    // The "x" is swallowed by the help screen as the key that closes it. It rings no bell and does
    // not reach the entry, which resumes with its "1" intact and becomes "12".
    keys.type("1").ext(kbd::F1).type("x").type("2").key(kbd::ENTER);
    EXPECT_EQ(do_field(4, 10, 2, input, ENTRY_DIGITS, 0), kbd::ENTER);
    EXPECT_STREQ(input, "12");
    // Read 3 is the help screen's own key wait (after 1, 0 and F1).
    EXPECT_EQ(seen_text(3, 7 + 13, 6, 42), "Help Screen for Editing Configuration File");
    EXPECT_EQ(field_text(10, 2, 4), shade(2) + "12");
}

struct KindCase {
    int kind;
    // An int, so that 200 stays a positive code and does not turn negative as it could in a char.
    int ch;
    bool accepted;
};

// The cases sit at the edges of each kind: 127 follows "~", the last printable ASCII code, and "-"
// and "/" are the neighbours of the accepted ".". Kinds 0 and 5 refuse what they are given. The
// answer is 1 or -1, never 0, so it must be compared and not used as a truth value.
TEST_F(FieldEngineTest, EntryKindsAcceptTheirCharacters) {
    const KindCase cases[] = {
        {1, '0', true}, {1, '9', true},  {1, 'a', false}, {1, ' ', false}, {2, ' ', true},
        {2, '~', true}, {2, '<', true},  {2, 127, false}, {2, 200, false}, {3, '.', true},
        {3, ' ', true}, {3, 'Z', true},  {3, '-', false}, {3, '/', false}, {4, 'z', true},
        {4, '5', true}, {4, ' ', false}, {4, '.', false}, {0, '1', false}, {5, 'a', false},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(entry_comp(c.kind, c.ch), c.accepted ? 1 : -1) << c.kind << " " << c.ch;
}

// --- go_field_str -------------------------------------------------------

TEST_F(FieldEngineTest, TypedValueIsPaddedStoredAndShownLeftAligned) {
    // Four cells plus the terminator; the stored value is padded to the full field width, so the
    // buffer needs all five bytes.
    char value[5] = "9876";
    int changed = 0;
    // 0x1E is foreground 14 on background 1. For editing, 14 loses its intensity bit and becomes
    // 6, and the swap gives background 6 with foreground 1, which is 0x61. The first read still
    // shows the old "9" in those colours, since the value is replaced only once a character is
    // typed.
    con::textattr(0x1E);
    record_screens();
    keys.type("12").key(kbd::ENTER);
    EXPECT_EQ(go_field_str(10, 2, 4, &changed, value, count_store, ENTRY_DIGITS, 0), kbd::ENTER);
    EXPECT_STREQ(value, "12  ");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(field_text(10, 2, 4), "12  ");
    EXPECT_EQ(con::cell(11, 5).attr, 0x1E);
    EXPECT_EQ(con::current_attribute(), 0x1E);
    // Edited in the reverse of the attribute: intensity dropped.
    EXPECT_EQ(seen_cell(0, 11, 5), (con::Cell{'9', 0x61}));
}

// The store callback and the changed flag are independent: leaving the field runs the callback
// even if nothing was typed, but only typing sets the flag.
TEST_F(FieldEngineTest, EnterOnAnUntouchedFieldStillStoresTheOldValue) {
    char value[5] = "ab  ";
    int changed = 0;
    keys.key(kbd::ENTER);
    go_field_str(10, 2, 4, &changed, value, count_store, ENTRY_PRINTABLE, 0);
    EXPECT_STREQ(value, "ab  ");
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(stores, 1);
}

// A password field does not keep its old value when left untouched. The string becomes empty, not
// padded, and is stored with changed still 0, while the screen shows six asterisks. The display
// therefore says nothing about the value held.
TEST_F(FieldEngineTest, PasswordFieldLeftAtOnceEmptiesItself) {
    char value[7] = "SECRET";
    int changed = 0;
    keys.key(kbd::ENTER);
    go_field_str(10, 2, 6, &changed, value, count_store, ENTRY_PRINTABLE, 1);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(field_text(10, 2, 6), "******");

    keys.type("ab").key(kbd::ENTER);
    go_field_str(10, 2, 6, &changed, value, count_store, ENTRY_PRINTABLE, 1);
    EXPECT_STREQ(value, "ab    ");
    EXPECT_EQ(changed, 1);
}

TEST_F(FieldEngineTest, RefusedValueIsAskedAgainUnlessEscF2OrF3) {
    char value[5] = "0   ";
    int changed = 0;
    refuse = true;
    // Four rounds, each ending in a refused store: 1 with F4, 2 with Enter, 3 with Down and 4 with
    // Esc. The first three reopen the field, and Esc gets out, which makes four stores.
    keys.type("1").ext(kbd::F4).type("2").key(kbd::ENTER).type("3").ext(kbd::DOWN).type("4").key(kbd::ESC);
    EXPECT_EQ(go_field_str(10, 2, 4, &changed, value, count_store, ENTRY_DIGITS, 0), kbd::ESC);
    EXPECT_EQ(stores, 4);
    EXPECT_STREQ(value, "4   ");  // the refused value stays in the edit string

    for (const int scan : {kbd::F2, kbd::F3}) {
        stores = 0;
        keys.ext(scan);
        EXPECT_EQ(go_field_str(10, 2, 4, &changed, value, count_store, ENTRY_DIGITS, 0), scan);
        EXPECT_EQ(stores, 1);
    }
}

// --- inc_field1 ---------------------------------------------------------

struct MoveCase {
    int field, key, max;
    // inc_field1 takes the key by pointer and may replace it, so a case states both the next field
    // and the key left behind.
    int next, key_after;
    bool bell;
};

// Enter and Right go one field on and Left one back, while Down and Up move by two, as on a page
// with two fields to a row. Going forward from the last field turns the key into PgUp, and going
// back from field 0 turns it into PgDn, which ends the page. Down from 4 with a last field of 5
// would reach 6, so it rings and stays. A filled last field stays put and keeps its key, so typing
// alone does not turn the page.
TEST_F(FieldEngineTest, FieldNavigationRules) {
    const int filled = field_filled('7');
    const MoveCase cases[] = {
        {2, kbd::ENTER, 5, 3, kbd::ENTER, false}, {5, kbd::ENTER, 5, 5, kbd::PGUP, false},
        {4, kbd::RIGHT, 5, 5, kbd::RIGHT, false}, {5, kbd::RIGHT, 5, 5, kbd::PGUP, false},
        {1, kbd::DOWN, 5, 3, kbd::DOWN, false},   {5, kbd::DOWN, 5, 5, kbd::PGUP, false},
        {4, kbd::DOWN, 5, 4, kbd::DOWN, true},    {0, kbd::LEFT, 5, 0, kbd::PGDN, false},
        {3, kbd::LEFT, 5, 2, kbd::LEFT, false},   {0, kbd::UP, 5, 0, kbd::PGDN, false},
        {3, kbd::UP, 5, 1, kbd::UP, false},       {1, kbd::UP, 5, 1, kbd::UP, true},
        {2, kbd::ESC, 5, 2, kbd::ESC, false},     {2, kbd::F2, 5, 2, kbd::F2, false},
        {2, kbd::F3, 5, 2, kbd::F3, false},       {2, kbd::F4, 5, 2, kbd::F4, false},
        {2, kbd::PGUP, 5, 2, kbd::PGUP, false},   {2, kbd::PGDN, 5, 2, kbd::PGDN, false},
        {2, filled, 5, 3, filled, false},         {5, filled, 5, 5, filled, false},
        {0, kbd::DOWN, 0, 0, kbd::PGUP, false},
    };
    for (const MoveCase& c : cases) {
        int key = c.key;
        const unsigned bells = con::bell_count();
        EXPECT_EQ(inc_field1(c.field, &key, c.max), c.next) << c.field << " " << c.key;
        EXPECT_EQ(key, c.key_after) << c.field << " " << c.key;
        EXPECT_EQ(con::bell_count(), bells + (c.bell ? 1u : 0u)) << c.field << " " << c.key;
    }
}

// --- toggle fields --------------------------------------------------------

const char* const three[3] = {"off      ", "1 Minute ", "2 Minutes"};

TEST_F(FieldEngineTest, SpaceCyclesAndEscStillStoresTheShownOption) {
    int changed = 0;
    read_code = 2;
    // Foreground 14 on background 1 gives 0x1E; the highlight swaps them and drops the intensity
    // of 14, giving 0x61.
    colors[form_fg] = 14;
    colors[form_bg] = 1;
    record_screens();
    keys.type("   ").key(kbd::ESC);
    // The 1 after each callback is the code of the first label: read code 2 selects index 1, "1
    // Minute ", and index 1 is stored as code 2 again. The changed flag records that Space was
    // pressed, even though the label ends where it began.
    EXPECT_EQ(godo_toggle(10, 2, three, &changed, 3, read_current, 1, store_code, 1), kbd::ESC);
    EXPECT_EQ(stored_code, 2);  // three Spaces: back to the label we started on
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(seen_text(0, 11, 5, 9), "1 Minute ");
    EXPECT_EQ(seen_text(1, 11, 5, 9), "2 Minutes");
    EXPECT_EQ(seen_text(2, 11, 5, 9), "off      ");
    // Highlighted in the swapped form colours, redrawn in the form colours.
    EXPECT_EQ(seen_cell(0, 11, 5).attr, 0x61);
    EXPECT_EQ(con::cell(11, 5).attr, 0x1E);
}

TEST_F(FieldEngineTest, ToggleEndsOnNavigationKeysAndBeepsOnOthers) {
    int changed = 0;
    read_code = 1;
    const unsigned bells = con::bell_count();
    // The letter, Backspace and F5 ring once each; PgDn then ends the toggle and stores the
    // unchanged code 1.
    keys.type("x").key(kbd::BACKSPACE).ext(kbd::F5).ext(kbd::PGDN);
    EXPECT_EQ(godo_toggle(10, 2, three, &changed, 3, read_current, 1, store_code, 1), kbd::PGDN);
    EXPECT_EQ(con::bell_count(), bells + 3);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(stored_code, 1);
}

TEST_F(FieldEngineTest, LabelBeyondTheOfferedOptionsIsShownUntilTheFirstSpace) {
    const char* const labels[13] = {"S1 ", "S2 ", "S3 ", "S4 ", "S5 ", "S6 ", "S7 ",
                                    "S8 ", "S9 ", "S10", "S11", "S12", "S13"};
    int changed = 0;
    read_code = 12;
    keys.key(kbd::ENTER);
    // Codes count from 0 here, so 12 selects the thirteenth label. The 11 limits only what Space
    // cycles through: an existing code beyond it is shown and stored back, and the first Space
    // goes to index 0.
    godo_toggle(10, 2, labels, &changed, 11, read_current, 0, store_code, 0);
    EXPECT_EQ(field_text(10, 2, 3), "S13");
    EXPECT_EQ(stored_code, 12);

    keys.type(" ").key(kbd::ENTER);
    godo_toggle(10, 2, labels, &changed, 11, read_current, 0, store_code, 0);
    EXPECT_EQ(field_text(10, 2, 3), "S1 ");
    EXPECT_EQ(stored_code, 0);
}

TEST_F(FieldEngineTest, CodeOutsideTheTableShowsBlanksAndIsLeftAlone) {
    int changed = 0;
    // With the first code at 1, the three labels cover codes 1 to 3, so -1 and 9 lie on either
    // side of the table.
    for (const int code : {-1, 9}) {
        read_code = code;
        stores = 0;
        keys.key(kbd::ENTER);
        godo_toggle(10, 2, three, &changed, 3, read_current, 1, store_code, 1);
        EXPECT_EQ(field_text(10, 2, 9), std::string(9, ' ')) << code;
        // Enter alone must not store, or an unknown code would be overwritten just by passing over
        // the field. Only after a Space is there a label to store.
        EXPECT_EQ(stores, 0) << code;

        keys.type(" ").key(kbd::ENTER);
        godo_toggle(10, 2, three, &changed, 3, read_current, 1, store_code, 1);
        EXPECT_EQ(field_text(10, 2, 9), "off      ") << code;
        EXPECT_EQ(stored_code, 1) << code;
    }
}

TEST_F(FieldEngineTest, FailedToggleStoreShowsErrorFourAndEndsNormally) {
    int changed = 0;
    read_code = 1;
    refuse = true;
    record_screens();
    // An extended key takes two reads, a 0 and then its code. Space is read 0, Right is reads 1
    // and 2, and read 3 is the error box waiting for the Enter. Unlike go_field_str, the toggle
    // does not ask again: it returns Right and leaves the chosen label on screen.
    keys.type(" ").ext(kbd::RIGHT).key(kbd::ENTER);
    EXPECT_EQ(godo_toggle(10, 2, three, &changed, 3, read_current, 1, store_code, 1), kbd::RIGHT);
    EXPECT_EQ(seen_text(3, 18 + 4, 7, 39), "ABNORMAL ERROR OCCURED ON TOGGLE FIELD!");
    EXPECT_EQ(field_text(10, 2, 9), "1 Minute ");
    EXPECT_EQ(keys.pending(), 0u);
}

// The 1 is the same answer count_store gives for an accepted value.
TEST_F(FieldEngineTest, DummyAcceptsAnything) { EXPECT_EQ(dummy(), 1); }

}  // namespace
