// alphaedit's model line: its models, and an empty line without a message
// for any other id.
#include <gtest/gtest.h>

#include "../tui/screen_fixture.h"
#include "forms/screen_layout.h"
#include "image/model.h"

namespace {

class AlphaModelLineTest : public ScreenTest {};

TEST_F(AlphaModelLineTest, KnownModelsShowTheirLine) {
    const std::pair<int, const char*> cases[] = {{98, "Tirovan 512  Baud KM9-50P"},
                                                 {101, "Tirovan 1200 Baud KM9-50R"},
                                                 {104, "Tirovan 2400 Baud KM9-50T"}};
    for (auto [id, line] : cases) {
        pauid = id;
        screen_boarder();
        EXPECT_TRUE(text_is_at(23, 2, line)) << id;
    }
}

TEST_F(AlphaModelLineTest, UnknownModelLeavesTheLineEmptyWithoutAMessage) {
    pauid = 97;
    screen_boarder();  // a box would wait for a key the script does not have
    EXPECT_EQ(con::bell_count(), 0U);
    EXPECT_EQ(text_at(23, 2, 26), std::string(26, ' '));
    EXPECT_TRUE(text_is_at(65, 2, std::string("Version: ") + version));
}

}  // namespace
