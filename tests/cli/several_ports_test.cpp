/*
 * Checks, through parse_command_line alone, that repeated --port options are accepted after
 * program but refused with show or with no command. An empty options.error counts as understood,
 * and the accepted ports must come back in the order given.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cli/front.h"

namespace {

TEST(SeveralPorts, OnlyProgramTakesOneCradlePerPort) {
    struct Case {
        std::vector<const char*> args;
        bool understood;
    };
    const Case cases[] = {
        {{"wideedit", "program", "a.cfw", "--port", "/dev/A", "--port=/dev/B", "--port", "/dev/C"}, true},
        {{"wideedit", "--port", "/dev/A", "--port", "/dev/B"}, false},
        {{"wideedit", "show", "a.cfw", "--port", "/dev/A", "--port", "/dev/B"}, false},
        {{"wideedit", "--port", "/dev/A", "show", "a.cfw"}, true},
    };
    for (const Case& c : cases) {
        // args[0] is the program name, as in argv, so args[1] in the failure message is the first
        // real argument.
        const CommandLine line = parse_command_line(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(line.options.error.empty(), c.understood) << c.args[1] << ": " << line.options.error;
    }
    const std::vector<const char*> gang = {"wideedit", "program", "a.cfw", "--port",
                                           "/dev/A",   "--port",  "/dev/B"};
    const CommandLine line = parse_command_line(static_cast<int>(gang.size()), gang.data());
    EXPECT_EQ(line.options.ports, (std::vector<std::string>{"/dev/A", "/dev/B"}));
}

}  // namespace
