#include "platform/program_version.h"
#include "tui/system_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The editors' built-in version text and the programs' --version say the
// same number: the version text is it, padded to five characters.
TEST(SystemSettings, TheBuiltInVersionTextIsTheProgramsVersion) {
    const std::string text = default_version;
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text.substr(0, text.find_last_not_of(' ') + 1), program_version());
}

}  // namespace
