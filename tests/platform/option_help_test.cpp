// The usage texts' option lines, read off the parser.
#include "platform/option_help.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OptionHelp, LinesFollowTheDeclaredOptionsInOneColumn) {
    CLI::App app("", "x");
    app.set_help_flag();
    std::string path, value;
    bool flag = false;
    app.add_option("--port", path, "the cradle's port")->type_name("PATH");
    app.add_flag("--quiet", flag, "say less");
    app.add_option("--a-very-long-name", value, "first line\nsecond line")->type_name("VALUE");
    app.add_option("--hidden-from-help", value);  // no description
    app.add_flag("--fault", flag, "misbehave")->group("Faults");
    EXPECT_EQ(usage::option_lines(app, 15), "  --port PATH    the cradle's port\n"
                                            "  --quiet        say less\n"
                                            "  --a-very-long-name VALUE  first line\n"
                                            "                            second line\n");
    EXPECT_EQ(usage::option_lines(app, 10, "Faults"), "  --fault   misbehave\n");
}

TEST(OptionHelp, ErrorsAndLeftOversInTheProgramsWords) {
    CLI::App app("", "x");
    app.allow_extras();
    std::string path;
    app.add_option("--port", path, "")->type_name("PATH");
    const char* missing[] = {"x", "--port"};
    try {
        app.parse(2, missing);
        ADD_FAILURE() << "a missing value parsed";
    } catch (const CLI::ParseError& e) {
        EXPECT_EQ(usage::parse_error(e), "--port needs a value");
    }
    const char* extra[] = {"x", "--", "--bogus", "more"};
    app.parse(4, extra);
    EXPECT_EQ(usage::first_left_over(app), "--bogus");
}

}  // namespace
