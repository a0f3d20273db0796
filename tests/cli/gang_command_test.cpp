/*
 * Checks two parts of programming several pagers: how the addresses named for advancing become
 * batch marks, and how repeated ports are parsed. The marks are judged by their effect, through
 * address_step, rather than by their bits.
 */
#include "cli/gang_command.h"

#include <gtest/gtest.h>

#include <vector>

#include "cli/front.h"
#include "workflow/address_advance.h"

namespace {

// --advance names the addresses that move; the batch's marks mean "kept"
// with step 1 and "advanced" with any other step.
TEST(MarksForAdvance, TheNamedAddressesAreTheOnesThatMove) {
    struct Case {
        int step;
        std::vector<int> advance;
        bool address1_moves, address2_moves, address3_moves;
    };
    // Naming address 2 moves address 3 with it, while address 1 follows only its own name. With no
    // names the step decides: step 1 moves all three, step 8 only address 1.
    const Case cases[] = {
        {1, {}, true, true, true},     {1, {1}, true, false, false},  {1, {2}, false, true, true},
        {1, {1, 2}, true, true, true}, {8, {}, true, false, false},   {8, {1}, true, false, false},
        {8, {2}, false, true, true},   {8, {1, 2}, true, true, true},
    };
    for (const Case& c : cases) {
        pgm_info p;
        p.num_pgrs = 2;
        p.inc_value = static_cast<std::int16_t>(c.step);
        p.repeat_bits = marks_for_advance(c.step, c.advance);
        // Gives the slots the non-zero codes 1000 to 6000, so that no address counts as empty.
        for (int slot = 0; slot < 6; ++slot) p.ids[slot] = 1000 * (slot + 1);
        const bool moves[3] = {c.address1_moves, c.address2_moves, c.address3_moves};
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(address_step(&p, slot) != 0, moves[slot])
                << "step " << c.step << ", " << c.advance.size() << " named, address " << slot + 1;
    }
}

TEST(SeveralPorts, OnlyProgramTakesOneCradlePerPort) {
    struct Case {
        std::vector<const char*> args;
        bool understood;
    };
    // A second port is an error for the editor and for show; one port before the command remains
    // valid.
    const Case cases[] = {
        {{"wideedit", "program", "a.cfw", "--port", "/dev/A", "--port=/dev/B", "--port", "/dev/C"}, true},
        {{"wideedit", "--port", "/dev/A", "--port", "/dev/B"}, false},
        {{"wideedit", "show", "a.cfw", "--port", "/dev/A", "--port", "/dev/B"}, false},
        {{"wideedit", "--port", "/dev/A", "show", "a.cfw"}, true},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse_command_line(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(line.options.error.empty(), c.understood) << c.args[1] << ": " << line.options.error;
    }
    const std::vector<const char*> gang = {"wideedit", "program", "a.cfw", "--port",
                                           "/dev/A",   "--port",  "/dev/B"};
    const CommandLine line = parse_command_line(static_cast<int>(gang.size()), gang.data());
    // The ports must keep the order in which they were typed.
    EXPECT_EQ(line.options.ports, (std::vector<std::string>{"/dev/A", "/dev/B"}));
}

}  // namespace
