/*
 * Plays the pager's side through a scripted line and the user's side through queued keys, then
 * checks what comes out: the baud bit after a read, the password bytes sent and the question shown
 * in a batch.
 */
#include "dialogue_fixture.h"

#include "dialogue/read_write_dialogue.h"
#include "image/options.h"
#include "image/pager_image.h"

namespace {

using fake_link::line;

class WideDialogue : public DialogueTest {};

TEST_F(WideDialogue, BaudRateBitFollowsTheModelAfterARead) {
    struct Case {
        int model;
        int bit_before, bit_after;
    };
    // Three rows start with the bit opposite to the expected one, so a read that left it alone
    // fails; model 55 must keep 0x80.
    for (Case c : {Case{100, 0, 0x80}, Case{97, 0, 0x80}, Case{103, 0x80, 0}, Case{55, 0x80, 0x80}}) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(baud_bit_after_read(c.model, c.bit_before), c.bit_after);
    }
}

TEST_F(WideDialogue, AskedPasswordIsSentAsTyped) {
    line().entry_results = {2};
    // Typed in lower case, the password goes out as the upper-case bytes NONE.
    keys.key(ENTER).type("none").key(' ');
    pager_rdwrt(0);
    EXPECT_EQ(line().sent_passwords.at(0), (std::array<std::uint8_t, 4>{'N', 'O', 'N', 'E'}));
}

TEST_F(WideDialogue, ConfirmationQuestion) {
    batch_setup("1", "", "");
    keys.key(' ').key(' ');
    pager_rdwrt(1);
    EXPECT_TRUE(was_shown("Everything Correct? :"));
}

}  // namespace
