// wideedit's model line: its three models, and error 18 for any other id.
#include <gtest/gtest.h>

#include "../tui/screen_fixture.h"
#include "forms/screen_layout.h"
#include "image/model.h"

namespace {

class WideModelLineTest : public ScreenTest {};

TEST_F(WideModelLineTest, KnownModelsShowTheirLine) {
    const std::pair<int, const char*> cases[] = {{97, "Vantoria 512  Baud KM9-51P"},
                                                 {100, "Vantoria 1200 Baud KM9-51R"},
                                                 {103, "Vantoria 2400 Baud KM9-51T"}};
    for (auto [id, line] : cases) {
        pauid = id;
        screen_boarder();  // no box: the script has no key to give
        EXPECT_TRUE(text_is_at(23, 2, line)) << id;
    }
}

TEST_F(WideModelLineTest, UnknownModelShowsErrorEighteenAndAnEmptyLine) {
    record_screens();
    pauid = 98;
    keys.key(13);
    screen_boarder();
    ASSERT_EQ(recorder.seen.size(), 1U);
    bool box_shown = false;
    for (int row = 1; row <= 25; ++row)
        if (seen_text(0, 1, row, 80).find("Abnormal Model Error has Occured!") != std::string::npos)
            box_shown = true;
    EXPECT_TRUE(box_shown);
    EXPECT_EQ(text_at(23, 2, 26), std::string(26, ' '));
    EXPECT_TRUE(text_is_at(65, 2, std::string("Version: ") + version));
    EXPECT_EQ(con::cell(1, 1).ch, 201);  // the box left the frame as it was
}

}  // namespace
