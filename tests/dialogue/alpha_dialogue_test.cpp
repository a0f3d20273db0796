#include "dialogue_fixture.h"

#include "dialogue/read_write_dialogue.h"
#include "image/options.h"

#include <cctype>
#include <string>

namespace {

using fake_link::line;

class AlphaDialogue : public DialogueTest {};

TEST_F(AlphaDialogue, ClearPasswordCodeInAnyCaseSendsFourZeroBytes) {
    std::string code = PAGER_CLEAR_PASSWORD;
    for (std::size_t i = 0; i < code.size(); i += 2)
        code[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    line().entry_results = {2};
    keys.key(ENTER).type(code).key(' ');
    pager_rdwrt(0);
    EXPECT_EQ(line().sent_passwords.at(0), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST_F(AlphaDialogue, OtherPasswordsAreSentInUpperCase) {
    line().entry_results = {2};
    keys.key(ENTER).type("ab").key(ENTER).key(' ');
    pager_rdwrt(0);
    EXPECT_EQ(line().sent_passwords.at(0), (std::array<std::uint8_t, 4>{'A', 'B', ' ', ' '}));
}

TEST_F(AlphaDialogue, BaudRateBitFollowsTheAlphaModels) {
    struct Case {
        int model, bit_before, bit_after;
    };
    for (Case c : {Case{98, 0, 0x80}, Case{101, 0, 0x80}, Case{104, 0x80, 0}, Case{100, 0, 0}}) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(baud_bit_after_read(c.model, c.bit_before), c.bit_after);
    }
}

TEST_F(AlphaDialogue, ConfirmationQuestionEndsInABlank) {
    batch_setup("1", "", "");
    keys.key(' ').key(' ');
    pager_rdwrt(1);
    EXPECT_TRUE(was_shown("Everything Correct? : "));
}

}  // namespace
