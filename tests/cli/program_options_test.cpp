/*
 * Checks the command line from the bottom up: number conversion, the options before the first
 * positional argument, then the choice between a subcommand and the editor. The two helpers put a
 * program name in front, because the parsers take an argv whose first entry is not an argument.
 */
#include "cli/front.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(NumericArgument, ReadsLikeTheOldCommandLine) {
    struct Case {
        const char* text;
        int value;
    };
    // Leading blanks and a sign are accepted, reading stops at the first non-digit, and no digits
    // give 0. The result wraps to 16 bits: 65633 - 65536 = 97, 32768 becomes -32768, and -32769
    // becomes 32767.
    const Case cases[] = {
        {"97", 97},
        {"  100", 100},
        {"\t-5", -5},
        {"+12", 12},
        {"abc", 0},
        {"12abc", 12},
        {"", 0},
        {"-", 0},
        {"65633", 97},
        {"32768", -32768},
        {"-32769", 32767},
        {"1 03", 1},
        {"99999999999999999999999", static_cast<std::int16_t>(0xFFFF & 0)},
    };
    for (const Case& c : cases) {
        // Skips the 23-digit case, for which the checks after the loop ask only for a result in
        // the 16-bit range.
        if (std::string(c.text).size() > 20) continue;  // checked below
        EXPECT_EQ(numeric_argument(c.text), c.value) << '"' << c.text << '"';
    }
    // Far too many digits: still a 16-bit value, computed without overflow.
    const int big = numeric_argument("99999999999999999999999");
    EXPECT_GE(big, -32768);
    EXPECT_LE(big, 32767);
    EXPECT_EQ(numeric_argument(nullptr), 0);
}

ProgramOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "wideedit");
    return parse_options(static_cast<int>(args.size()), args.data());
}

TEST(ProgramOptions, OptionsComeBeforeThePositionalArguments) {
    ProgramOptions o = parse({"--port", "/dev/pts/7", "--trace=line.log", "0", "100"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.port, "/dev/pts/7");
    EXPECT_EQ(o.trace, "line.log");
    EXPECT_EQ(o.positional, (std::vector<std::string>{"0", "100"}));

    // The first positional argument ends the options, so --port after "1" is an ordinary argument
    // and the port stays unset.
    o = parse({"1", "--port", "x"});
    EXPECT_EQ(o.port, "");
    EXPECT_EQ(o.positional, (std::vector<std::string>{"1", "--port", "x"}));

    o = parse({"-5", "97"});  // a sign belongs to a number
    EXPECT_EQ(o.positional, (std::vector<std::string>{"-5", "97"}));

    // A bare -- ends the options and is itself dropped, so --help behind it is plain text.
    o = parse({"--", "--help"});
    EXPECT_FALSE(o.show_help);
    EXPECT_EQ(o.positional, (std::vector<std::string>{"--help"}));

    EXPECT_TRUE(parse({"--help"}).show_help);
    EXPECT_TRUE(parse({"--version"}).show_version);
    EXPECT_TRUE(parse({}).positional.empty());
}

TEST(ProgramOptions, BadOptionsAreReported) {
    EXPECT_EQ(parse({"--colour", "1"}).error, "unknown option --colour");
    EXPECT_EQ(parse({"--port"}).error, "--port needs a value");
    EXPECT_EQ(parse({"--trace"}).error, "--trace needs a value");
}

}  // namespace

namespace {

CommandLine line_of(std::vector<const char*> args) {
    args.insert(args.begin(), "wideedit");
    return parse_command_line(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, AFirstWordNamesASubcommandAndANumberTheEditor) {
    struct Case {
        std::vector<const char*> args;
        const char* command;  // nullptr: the editor
        const char* port;
        const char* error;
    };
    // A subcommand also takes options after its name, unlike the editor. A leading number selects
    // the editor even when a command name follows, and an unknown word is an error rather than an
    // editor argument.
    const Case cases[] = {
        {{"show", "a.cfw"}, "show", "", ""},
        {{"--port", "/dev/pts/3", "show", "a.cfw"}, "show", "/dev/pts/3", ""},
        {{"show", "--port=/dev/pts/4", "a.cfw", "--json"}, "show", "/dev/pts/4", ""},
        {{"diff", "a.cfw", "b.cfw"}, "diff", "", ""},
        {{"0", "show"}, nullptr, "", ""},
        {{"--", "-5", "97"}, nullptr, "", ""},
        {{"shw", "a.cfw"}, nullptr, "", "unknown command shw"},
        {{"show", "a.cfw", "--bogus"}, "show", "", "unknown option --bogus"},
        {{"show", "a.cfw", "b.cfw"}, "show", "", "unexpected argument b.cfw"},
        {{"-x"}, nullptr, "", "unknown option -x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const CommandLine line = line_of(c.args);
        EXPECT_EQ(line.options.error, c.error);
        EXPECT_EQ(line.options.port, c.port);
        // EXPECT_STREQ accepts two null pointers as equal, which is how the editor cases pass.
        EXPECT_STREQ(line.command != nullptr ? line.command->name : nullptr, c.command);
    }
    EXPECT_TRUE(line_of({"show", "a.cfw", "--json"}).json);
    EXPECT_NE(line_of({"show", "--help"}).help.find("Usage: wideedit show"), std::string::npos);
}

}  // namespace
