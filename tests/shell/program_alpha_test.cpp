/*
 * Runs the program entry on queued keys and checks the chosen model, the recorded menu screens and
 * the arguments of the overlay started on leaving.
 */
#include "shell_fixture.h"

namespace {

using AlphaProgramTest = ProgramTest;

TEST_F(AlphaProgramTest, ModelFromTheCommandLine) {
    then_leave_editor();
    EXPECT_EQ(run({"1", "101"}), 1);
    EXPECT_EQ(pauid, 101);
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_EQ(overlays()[0].program, "MORVISK.EXE");
    EXPECT_EQ(overlays()[0].args, (std::vector<std::string>{"MORVISK.EXE", "MORVISK.EXE", "101"}));
}

TEST_F(AlphaProgramTest, MenuHasTwoModelsAndNo2400Row) {
    // Has to precede the keys, because it empties the script; read 0 is then the menu itself.
    write_settings_file();  // the 2400-baud flag on: alphaedit still has no such model
    record_screens();
    keys.type("3").type("1");
    then_leave_editor();
    // 104 is not accepted here, so the menu decides: "3" is passed over without a notice, "1"
    // gives 98.
    EXPECT_EQ(run({"0", "104"}), 1);
    EXPECT_EQ(pauid, 98);
    EXPECT_EQ(seen_text(0, 28, 9, 29), "1 - Tirovan 512  Baud KM9-50P");
    EXPECT_EQ(seen_text(0, 28, 10, 29), "2 - Tirovan 1200 Baud KM9-50R");
    EXPECT_EQ(seen_text(0, 28, 11, 30), std::string(30, ' '));
    EXPECT_EQ(seen_text(1, 28, 15, 4), "    ");
    EXPECT_EQ(overlays().back().args.back(), "98");
}

TEST_F(AlphaProgramTest, LeavingTheMenuReturnsToTheMenuProgramWithModelZero) {
    keys.type("0").key(kbd::ENTER);
    EXPECT_EQ(run({}), 1);
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_EQ(overlays()[0].args, (std::vector<std::string>{"MORVISK.EXE", "MORVISK.EXE", "0"}));
}

}  // namespace
