// The command-line examples of the README, run as they stand (the virtual
// pager's cradle in place of the serial device they name), so that they stay
// true.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "e2e_support.h"

namespace {

// The lines of the first sh block of the README's "Command line" section
// that run one of the programs.
std::vector<std::string> readme_examples() {
    const std::string readme = e2e::read_file(README_PATH);
    const std::size_t section = readme.find("\n## Command line");
    const std::size_t end = readme.find("\n## ", section + 1);
    const std::size_t block = readme.find("```sh\n", section);
    std::vector<std::string> examples;
    if (section == std::string::npos || block == std::string::npos || block > end) return examples;
    const std::size_t close = readme.find("```", block + 6);
    for (const std::string& line : e2e::lines_of(readme.substr(block + 6, close - block - 6)))
        if (line.rfind("wideedit ", 0) == 0 || line.rfind("alphaedit ", 0) == 0) examples.push_back(line);
    return examples;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(CommandLineReadme, ExamplesRunAsWritten) {
    e2e::ScratchDir dir{"cli_readme"};
    e2e::VirtualPager pager(PAGERSIM_PATH, dir.path(), {"--model", "100"});
    ASSERT_TRUE(pager.ready());
    const std::vector<std::string> examples = readme_examples();
    ASSERT_GE(examples.size(), 5u);
    for (const std::string& example : examples) {
        SCOPED_TRACE(example);
        std::vector<std::string> argv = words(example);
        argv[0] = argv[0] == "wideedit" ? WIDEEDIT_PATH : ALPHAEDIT_PATH;
        for (std::string& w : argv)
            if (w == "/dev/ttyUSB0") w = pager.cradle();
        if (argv[1] == "read" || argv[1] == "program") argv.push_back("--no-register");
        e2e::CommandSetup setup;
        setup.dir = dir.path();
        setup.timeout = std::chrono::seconds(170);
        const e2e::CommandRun r = e2e::run_command(argv, setup);
        EXPECT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_EQ(r.err, "");
    }
}

}  // namespace
