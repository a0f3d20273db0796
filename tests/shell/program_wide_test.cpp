/*
 * Runs the whole program entry headless and checks how the command line, the settings file and the
 * menu keys settle the model, the mode and the closing overlay. Keys are queued before each run,
 * in the order the program will ask for them, behind the Enter that the fixture's setup queues for
 * the settings notice. Afterwards the tests look at the exit status, the global selections, the
 * recorded overlays and the screens kept at each key read. The last test checks the menu's row
 * arithmetic alone.
 */
#include "shell/model_menu.h"
#include "shell_fixture.h"

namespace {

using WideProgramTest = ProgramTest;

TEST_F(WideProgramTest, ModelFromTheCommandLineSkipsTheMenuAndReturnsToTheMenuProgram) {
    then_leave_editor();
    EXPECT_EQ(run({"0", "100"}), 1);  // the menu program is missing: status 1
    EXPECT_EQ(pauid, 100);
    EXPECT_EQ(pajid, 100);
    EXPECT_EQ(help_key_sel, 0);
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_EQ(overlays()[0].program, "KESTRAN.EXE");
    EXPECT_EQ(overlays()[0].args, (std::vector<std::string>{"KESTRAN.EXE", "KESTRAN.EXE", "100"}));
}

// Model 103 is accepted here although setup leaves system_2400 at 0; chosen from the menu, the
// same model is refused. It keeps 103 in pauid, while pajid becomes 100.
TEST_F(WideProgramTest, The2400BaudModelNeedsNoSettingOnTheCommandLine) {
    then_leave_editor();
    EXPECT_EQ(run({"1", "103"}), 1);
    EXPECT_EQ(pauid, 103);
    EXPECT_EQ(pajid, 100);
    EXPECT_EQ(help_key_sel, 1);
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_EQ(overlays()[0].args.back(), "103");
}

TEST_F(WideProgramTest, WithoutArgumentsTheMenuChoosesAndNothingIsStartedAtTheEnd) {
    record_screens();
    keys.type("1");
    then_leave_editor();
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(pauid, 97);
    EXPECT_EQ(pajid, 97);
    EXPECT_TRUE(overlays().empty());
    // Read 0 is the missing settings file's notice; read 1 the menu's prompt.
    EXPECT_EQ(seen_text(0, 10, 11, 56), "System File Not Found.  Setting Configuration to Default");
    EXPECT_EQ(seen_text(1, 27, 2, 28), "   ZUV PAGER CODE PROGRAMMER");
    EXPECT_EQ(seen_text(1, 65, 2, 14), "Version: 4.70 ");
    EXPECT_EQ(seen_text(1, 35, 5, 20), "MODEL SELECTION MENU");
    EXPECT_EQ(seen_text(1, 28, 8, 15), "0 - Exit to Dos");
    EXPECT_EQ(seen_text(1, 28, 9, 30), "1 - Vantoria 512  Baud KM9-51P");
    EXPECT_EQ(seen_text(1, 28, 10, 30), "2 - Vantoria 1200 Baud KM9-51R");
    EXPECT_EQ(seen_text(1, 28, 11, 30), "3 - Vantoria 2400 Baud KM9-51T");
    EXPECT_EQ(seen_text(1, 28, 12, 17), "Enter Selection: ");
    EXPECT_EQ(seen_cell(1, 2, 1).ch, 201);
    EXPECT_EQ(seen_cell(1, 79, 25).ch, 188);
    EXPECT_EQ(seen_cell(1, 2, 3).ch, 204);
    EXPECT_EQ(seen_cell(1, 79, 3).ch, 185);
    EXPECT_EQ(seen_cell(1, 40, 3).ch, 205);
    EXPECT_EQ(seen_cell(1, 28, 8).attr, 0x07);
}

TEST_F(WideProgramTest, OneArgumentSetsTheModeAndStillShowsTheMenu) {
    keys.type("2");
    then_leave_editor();
    run({"abc"});
    EXPECT_EQ(help_key_sel, 0);
    EXPECT_EQ(pauid, 100);

    // The first run used up the one Enter from setup, so the second needs its own before the menu
    // key.
    then_notice();
    keys.type("2");
    then_leave_editor();
    run({"3"});
    EXPECT_EQ(help_key_sel, 3);
    // The overlay list is cleared in setup, not between runs, so entry 1 belongs to the second
    // run.
    EXPECT_EQ(overlays().size(), 2u);
    EXPECT_EQ(overlays()[1].args.back(), "100");
}

TEST_F(WideProgramTest, Menu2400NeedsTheSetting) {
    record_screens();
    keys.type("3").type("2");
    then_leave_editor();
    run({});
    // Reads: the settings notice, "3", then the repeated prompt.
    EXPECT_EQ(seen_text(2, 28, 15, 33), "2400 BAUD SYSTEM IS NOT SELECTED!");
    EXPECT_EQ(clock.slept_us % 1'000'000u, 500'000u);  // the notice's pause; the rest is the editor's
    EXPECT_EQ(pauid, 100);
}

TEST_F(WideProgramTest, WithASettingsFileThe2400BaudModelCanBeChosen) {
    // This must come before any key is queued, since it clears the script, including the Enter for
    // a notice that will not appear. Read 0 is then the menu's prompt.
    write_settings_file();
    record_screens();
    keys.type("3");
    then_leave_editor();
    run({});
    EXPECT_EQ(system_2400, 1);
    EXPECT_EQ(pauid, 103);
    EXPECT_EQ(pajid, 100);
    EXPECT_EQ(seen_text(0, 65, 2, 13), "Version: 4.71");
    EXPECT_EQ(seen_cell(0, 28, 8).attr, 0x17);  // menu colours 7 on 1 from the file
}

TEST_F(WideProgramTest, OtherMenuKeysJustAskAgain) {
    record_screens();
    keys.type("7").key(kbd::ENTER).key(kbd::ESC).ext(kbd::F2).type("x").type("1");
    then_leave_editor();
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(pauid, 97);
    // An extended key takes two reads, so read 7 is the one that fetches "1": notice, 7, Enter,
    // Esc, two for F2, x, then 1. Column 45 is the prompt's column 28 plus its 17 characters.
    EXPECT_EQ(seen_text(7, 45, 12, 1), "7");  // the last digit stays until the next one
}

TEST_F(WideProgramTest, LeavingTheMenuShowsError18AndEndsWithMinusOne) {
    record_screens();
    keys.type("0").key(kbd::ENTER);
    // 55 is not a model on offer, so the menu still comes up and takes the "0"; the Enter answers
    // the error box at read 2.
    EXPECT_EQ(run({"0", "55"}), -1);
    EXPECT_TRUE(overlays().empty());
    EXPECT_EQ(seen_text(2, 18, 7, 41), "     Abnormal Model Error has Occured!   ");
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(WideProgramTest, MenuF1ShowsTheHelpOfTheMode) {
    record_screens();
    keys.ext(kbd::F1).type("x").type("1");
    then_leave_editor();
    run({"0"});
    // Reads 1 and 2 fetch the two bytes of F1, so the help is on screen at read 3, when "x" is
    // fetched to close it.
    EXPECT_EQ(seen_text(3, 6 + 27, 6, 16), "Edit Help Screen");
}

// Up to three models keep the prompt on row 12 and the notice on row 15; a
// fourth model takes row 12 itself, and the prompt moves below it.
TEST(ModelMenuLayout, PromptStaysBelowTheLastModel) {
    // Model n stands on row 8 + n, and the notice three rows below the prompt. Nine models fill
    // rows 9 to 17, which gives prompt row 18 and notice row 21.
    struct Case {
        int models, prompt_row, notice_row;
    } cases[] = {{2, 12, 15}, {3, 12, 15}, {4, 13, 16}, {9, 18, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.models);
        const ModelMenuLayout layout = model_menu_layout(c.models);
        EXPECT_EQ(layout.prompt_row, c.prompt_row);
        EXPECT_EQ(layout.notice_row, c.notice_row);
    }
}

}  // namespace
