#include "dialogue_fixture.h"

#include "dialogue/read_write_dialogue.h"
#include "image/addresses.h"

#include <cstring>

namespace {

using fake_link::count;
using fake_link::line;

using Addresses = std::array<std::uint32_t, 2>;

class BatchDialogue : public DialogueTest {
protected:
    void addresses(std::uint32_t first, std::uint32_t second) {
        adrs1(first);
        adrs2(second);
    }
    // Addresses 1 and 2 of every pager programmed.
    static std::vector<Addresses> programmed() {
        std::vector<Addresses> out;
        for (const auto& a : line().programmed_addresses) out.push_back({a[0], a[1]});
        return out;
    }
    void any_key_per_pager(int pagers) {
        for (int i = 0; i < pagers; ++i) keys.key(' ');
        keys.key(' ');  // the closing line
    }
};

TEST_F(BatchDialogue, EachPagerGetsItsAddresses) {
    struct Case {
        const char* name;
        const char* step;
        const char* marks;  // answers for addresses 1 and 2
        std::vector<Addresses> expected;
        Addresses image_after;
    };
    const Case cases[] = {
        {"step 1, no marks", "1", "NN", {{1000, 2000}, {1001, 2001}, {1002, 2002}}, {1003, 2003}},
        {"step 1, address 2 repeats", "1", "NY", {{1000, 2000}, {1001, 2000}, {1002, 2000}}, {1003, 2000}},
        {"step 8, address 1 advances", "8", "YN", {{1000, 2000}, {1008, 2000}, {1016, 2000}}, {1024, 2000}},
        {"step 8, both advance", "8", "YY", {{1000, 2000}, {1008, 2008}, {1016, 2016}}, {1024, 2024}},
        {"step 0", "0", "YY", {{1000, 2000}, {1000, 2000}, {1000, 2000}}, {1000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_link::reset();
        addresses(1000, 2000);
        batch_setup("3", c.step, c.marks);
        any_key_per_pager(3);
        EXPECT_EQ(pager_rdwrt(1), ENTER);
        EXPECT_EQ(programmed(), c.expected);
        EXPECT_EQ(radrs1(), c.image_after[0]);
        EXPECT_EQ(radrs2(), c.image_after[1]);
        EXPECT_EQ(keys.pending(), 0u);
    }
}

TEST_F(BatchDialogue, StepEightFromTheWorkedExample) {
    addresses(4000, 4008);
    batch_setup("2", "8", "YN");
    any_key_per_pager(2);
    pager_rdwrt(1);
    EXPECT_EQ(programmed().at(1), (Addresses{4008, 4008}));
    EXPECT_TRUE(was_shown("Inc"));
}

TEST_F(BatchDialogue, MarksOfAddressTwoCarryToAddressesThreeToSix) {
    addresses(1000, 2000);
    adrs3(3000, 1);
    adrs6(6000, 2);
    const int sub3 = rma3(), sub6 = rma6();
    batch_setup("2", "1", "NY");
    any_key_per_pager(2);
    pager_rdwrt(1);
    const auto& second = line().programmed_addresses.at(1);
    EXPECT_EQ(second[0], 1001u);
    EXPECT_EQ(second[2], 3000u) << "address 3 repeats like address 2";
    EXPECT_EQ(second[5], 6000u);
    EXPECT_EQ(second[3], no_address) << "an empty slot stays empty";
    EXPECT_EQ(rma3(), sub3) << "the subaddresses survive the rewrite";
    EXPECT_EQ(rma6(), sub6);
    EXPECT_TRUE(was_shown("Rpt"));
}

TEST_F(BatchDialogue, OnePagerAsksNoStepAndNoMarks) {
    addresses(1000, 2000);
    batch_setup("1", "", "");
    any_key_per_pager(1);
    pager_rdwrt(1);
    EXPECT_EQ(programmed(), (std::vector<Addresses>{{1000, 2000}}));
    EXPECT_EQ(radrs1(), 1000u) << "no increment after a single pager";
    for (int row = 8; row <= 13; ++row) EXPECT_EQ(window_text(24, row, 1), "-");
}

TEST_F(BatchDialogue, NoPagersShowsTheHeadingsAndEnds) {
    batch_setup("0", "", "");
    keys.key(' ');
    EXPECT_EQ(pager_rdwrt(1), 0) << "nothing was programmed";
    EXPECT_EQ(window_text(35, 6, 8), "Pager #:");
    EXPECT_EQ(count("entry"), 0);
    EXPECT_FALSE(was_shown("Any Key-Program Pager"));
}

TEST_F(BatchDialogue, NoAtTheConfirmationKeepsTheAnswersAsDefaults) {
    addresses(1000, 2000);
    batch_setup("3", "8", "YN");
    keys.type("N");
    // Second round: Enter keeps the number, the step and both marks.
    keys.key(ENTER).key(ENTER).key(ENTER).key(ENTER).key(ENTER).key(ENTER).type("Y");
    any_key_per_pager(3);
    pager_rdwrt(1);
    EXPECT_EQ(programmed(), (std::vector<Addresses>{{1000, 2000}, {1008, 2000}, {1016, 2000}}));
}

TEST_F(BatchDialogue, EscapeDuringTheSetupAbortsBeforeAnyPager) {
    for (int answers = 0; answers < 5; ++answers) {
        SCOPED_TRACE(answers);
        fake_link::reset();
        addresses(1000, 2000);
        // Answer the first `answers` questions, then Esc.
        keys.key(ENTER);
        const char* steps[] = {"3\r", "8", "\r\r", "Y", "N"};
        for (int i = 0; i < answers; ++i) keys.type(steps[i]);
        keys.key(ESC).key(' ');
        EXPECT_EQ(pager_rdwrt(1), 0);
        EXPECT_EQ(window_text(17, 14, 36), "Pager Programming Aborted By User   ");
        EXPECT_EQ(count("entry"), 0);
        EXPECT_EQ(keys.pending(), 0u);
    }
}

TEST_F(BatchDialogue, EscapeAtTheAnyKeyPromptKeepsWhatWasDone) {
    addresses(1000, 2000);
    batch_setup("3", "1", "NN");
    keys.key(' ').key(ESC).key(' ');
    EXPECT_EQ(pager_rdwrt(1), ENTER) << "one pager was programmed";
    EXPECT_EQ(programmed().size(), 1u);
    EXPECT_EQ(radrs1(), 1001u) << "the advanced addresses stay in the image";
    EXPECT_EQ(window_text(17, 14, 36), "Pager Programming Aborted By User   ");
}

TEST_F(BatchDialogue, GroupPasswordTypedTwiceUntilBothMatch) {
    keys.key(ENTER).type("1").key(ENTER);
    keys.type("ab12").type("ab13");  // no match: asked again
    keys.type("ab12").type("ab12");
    keys.type("Y");
    line().entry_results = {2};
    any_key_per_pager(1);
    pager_rdwrt(1);
    ASSERT_EQ(line().sent_passwords.size(), 1u);
    EXPECT_EQ(line().sent_passwords[0], (std::array<std::uint8_t, 4>{'A', 'B', '1', '2'}));
    EXPECT_EQ(count("sysfwt"), 1);
}

TEST_F(BatchDialogue, PagerWithAnotherGroupPasswordWaitsForTheNext) {
    line().entry_results = {2, 1};
    line().password_replies = {'K'};
    batch_setup("1", "", "", "abcd");
    keys.key(' ');    // any key: program pager 1
    keys.key(ENTER);  // the wrong-group-password box: try the next pager
    keys.key(' ');
    pager_rdwrt(1);
    EXPECT_TRUE(was_shown("Pager Contains a different Group Password"));
    EXPECT_EQ(count("entry"), 2);
    EXPECT_EQ(count("sysfwt"), 1);

    fake_link::reset();
    keys.screens.clear();
    line().entry_results = {2};
    line().password_replies = {'K'};
    batch_setup("1", "", "", "abcd");
    keys.key(' ').key(ESC).key(' ');
    EXPECT_EQ(pager_rdwrt(1), 0);
    EXPECT_EQ(count("sysfwt"), 0);
    EXPECT_EQ(window_text(17, 14, 36), "Pager Programming Aborted By User   ");
}

// The batch's notices are shaded in their own colour, not in the error box's
// (the form colour) nor the caution box's.
TEST_F(BatchDialogue, NoticeBoxIsShadedInTheBatchShadingColour) {
    colors[error_fg] = 1;
    colors[error_bg] = 3;
    colors[batch_shade] = 12;
    line().entry_results = {2, 1};
    line().password_replies = {'K'};
    batch_setup("1", "", "", "abcd");
    keys.key(' ');    // any key: program pager 1
    keys.key(ENTER);  // the wrong-group-password box
    keys.key(' ');
    pager_rdwrt(1);
    const auto cell = [](const PacedKeys::Screen& screen, int col, int row) {
        return screen[static_cast<std::size_t>((row - 1) * con::screen_width + (col - 1))];
    };
    bool seen = false;
    for (const PacedKeys::Screen& screen : keys.screens) {
        std::string title;
        for (int col = 22; col < 22 + 14; ++col) title += static_cast<char>(cell(screen, col, 7).ch);
        if (title != "Pager Contains") continue;
        seen = true;
        EXPECT_EQ(cell(screen, 16, 6), (con::Cell{219, 12})) << "the shading band";
        EXPECT_EQ(cell(screen, 22, 7).attr, 0x31) << "the text in the box's colours";
    }
    EXPECT_TRUE(seen);
}

TEST_F(BatchDialogue, EntryFailuresShowTheirBoxesAndTryAgain) {
    line().entry_results = {-3, -2, -1, 1};
    batch_setup("1", "", "");
    keys.key(' ').key(ENTER).key(ENTER).key(ENTER).key(' ');
    pager_rdwrt(1);
    EXPECT_TRUE(was_shown("Wrong Pager or this pager is LOCKED."));
    EXPECT_TRUE(was_shown("Pager Read/Write Error!"));
    EXPECT_TRUE(was_shown("Pager Connection Error!"));
    EXPECT_EQ(count("sysfwt"), 1);

    fake_link::reset();
    line().entry_results = {-3};
    batch_setup("1", "", "");
    keys.key(' ').key(ESC).key(' ');
    pager_rdwrt(1);
    EXPECT_EQ(count("entry"), 1);
    EXPECT_EQ(count("sysfwt"), 0);
}

TEST_F(BatchDialogue, KeyPressedTwiceAtTheAnyKeyPromptIsNoEntry) {
    batch_setup("1", "", "");
    keys.key(' ').ahead(' ').key(' ');
    pager_rdwrt(1);
    EXPECT_EQ(count("entry"), 1) << "the second key is read, then the pager is entered";
    EXPECT_EQ(count("sysfwt"), 1);
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(BatchDialogue, EscapeWhileNoPagerAnswersEndsTheBatch) {
    bool pressed = false;
    line().during_entry = [&] {
        if (!pressed) keys.typed_now(ESC);
        pressed = true;
    };
    batch_setup("1", "", "");
    keys.key(' ').key(' ');
    pager_rdwrt(1);
    EXPECT_EQ(count("sysfwt"), 0);
    EXPECT_FALSE(was_shown("Pager Connection Error!"));
    EXPECT_EQ(window_text(17, 14, 36), "Pager Programming Aborted By User   ");
}

TEST_F(BatchDialogue, StopsBeforeAPagerWhoseAddressWouldBeUnusable) {
    struct Case {
        std::uint32_t first;
        const char* step;
        const char* marks;
        const char* shown;
    };
    for (Case c : {Case{2097144, "8", "YN", "Address 1 would become 2097152,"},
                   Case{2018535, "1", "NN", "Address 1 would become 2018536,"}}) {
        SCOPED_TRACE(c.shown);
        fake_link::reset();
        keys.screens.clear();
        addresses(c.first, 2000);
        batch_setup("3", c.step, c.marks);
        keys.key(' ');    // pager 1
        keys.key(ENTER);  // the box that stops the batch
        keys.key(' ');
        EXPECT_EQ(pager_rdwrt(1), ENTER) << "pager 1 was programmed";
        EXPECT_EQ(programmed().size(), 1u);
        EXPECT_TRUE(was_shown(c.shown));
        EXPECT_TRUE(was_shown("Pager 2 NOT Programmed: Batch Stopped!"));
        EXPECT_FALSE(was_shown("Any Key-Program Pager 2"));
        EXPECT_EQ(radrs1(), c.first) << "the image keeps the addresses of pager 1";
        EXPECT_EQ(radrs2(), 2000u);
        EXPECT_EQ(keys.pending(), 0u);
    }
}

TEST_F(BatchDialogue, UnusableAddressAfterTheLastPagerStaysOutOfTheImage) {
    addresses(2097136, 2000);
    batch_setup("2", "8", "YY");
    keys.key(' ').key(' ');
    keys.key(ENTER);  // the box
    keys.key(' ');
    EXPECT_EQ(pager_rdwrt(1), ENTER);
    EXPECT_EQ(programmed(), (std::vector<Addresses>{{2097136, 2000}, {2097144, 2008}}));
    EXPECT_TRUE(was_shown("Batch Done: Addresses NOT Advanced!"));
    EXPECT_TRUE(was_shown("The editor keeps the addresses of pager 2."));
    EXPECT_EQ(radrs1(), 2097144u);
    EXPECT_EQ(radrs2(), 2008u) << "all six addresses stay those of one pager";
}

TEST_F(BatchDialogue, HelpKeyAtAOneLetterQuestionAsksAgain) {
    keys.key(ENTER).type("2").key(ENTER);
    keys.ext(59).key(ENTER);  // F1 at the step question, then the help closes
    keys.type("8");
    keys.key(ENTER).key(ENTER);
    keys.type("N");  // only address 1 is set
    keys.type("Y");
    any_key_per_pager(2);
    adrs1(1000);
    pager_rdwrt(1);
    EXPECT_TRUE(was_shown("Program Setup Menu Help"));
    EXPECT_EQ(count("sysfwt"), 2);
}

}  // namespace
