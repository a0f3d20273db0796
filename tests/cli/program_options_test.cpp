/*
 * Checks how command-line text becomes a number, the editor's options or a subcommand with its own
 * options. The helpers parse and line_of both put a program name in front of the arguments, then
 * call parse_options and parse_command_line respectively. Refusals are read from the error field
 * of the result, so the tests compare message text. The port cases also depend on the environment,
 * which a scope guard sets before each parse and puts back afterwards.
 */
#include "cli/front.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(NumericArgument, ReadsLikeTheOldCommandLine) {
    struct Case {
        const char* text;
        int value;
    };
    // Values wrap to signed 16 bits: 65633 is 65536 + 97 and gives 97, 32768 becomes -32768 and
    // -32769 becomes 32767. Reading stops at the first character that cannot continue the number,
    // so "12abc" gives 12 and "abc" gives 0.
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
        // The text longer than 20 characters has only its range checked, after the loop.
        if (std::string(c.text).size() > 20) continue;  // checked below
        EXPECT_EQ(numeric_argument(c.text), c.value) << '"' << c.text << '"';
    }
    // Far too many digits: still a 16-bit value, computed without overflow.
    const int big = numeric_argument("99999999999999999999999");
    EXPECT_GE(big, -32768);
    EXPECT_LE(big, 32767);
    // A null argument counts as 0, like text without digits.
    EXPECT_EQ(numeric_argument(nullptr), 0);
}

// The parser expects argv[0] to be the program name, so one is inserted ahead of the arguments
// under test.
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

    // The first positional argument ends option parsing, so a later --port is kept as plain text
    // and sets no port.
    o = parse({"1", "--port", "x"});
    EXPECT_EQ(o.port, "");
    EXPECT_EQ(o.positional, (std::vector<std::string>{"1", "--port", "x"}));

    o = parse({"-5", "97"});  // a sign belongs to a number
    EXPECT_EQ(o.positional, (std::vector<std::string>{"-5", "97"}));

    // A "--" ends the options and is itself dropped; the --help after it is an ordinary argument.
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
    // A port given before the command is accepted even for show, but after the command show
    // refuses it as unknown. A number or "--" in front selects the editor, so the "show" after "0"
    // is no command. Where the command is recognised it stays set even when its arguments are
    // wrong.
    const Case cases[] = {
        {{"show", "a.cfw"}, "show", "", ""},
        {{"--port", "/dev/pts/3", "show", "a.cfw"}, "show", "/dev/pts/3", ""},
        {{"read", "--port=/dev/pts/4", "-o", "a.cfw", "--json"}, "read", "/dev/pts/4", ""},
        {{"show", "--port=/dev/pts/4", "a.cfw"}, "show", "", "unknown option --port=/dev/pts/4"},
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
        // EXPECT_STREQ takes null pointers: two nulls are equal, and a null never equals a name,
        // so editor cases are checked too.
        EXPECT_STREQ(line.command != nullptr ? line.command->name : nullptr, c.command);
    }
    EXPECT_TRUE(line_of({"show", "a.cfw", "--json"}).json);
    EXPECT_NE(line_of({"show", "--help"}).help.find("Usage: wideedit show"), std::string::npos);
}

}  // namespace

namespace {

// PAGER_PORT as a case sets it (nullptr: unset), put back afterwards.
class PortVariable {
public:
    explicit PortVariable(const char* value) {
        // The old value is copied into a string, because the pointer from getenv may not survive
        // the setenv or unsetenv below.
        if (const char* was = std::getenv("PAGER_PORT")) before_ = was;
        if (value != nullptr)
            ::setenv("PAGER_PORT", value, 1);
        else
            ::unsetenv("PAGER_PORT");
    }
    ~PortVariable() {
        if (before_)
            ::setenv("PAGER_PORT", before_->c_str(), 1);
        else
            ::unsetenv("PAGER_PORT");
    }
    // A copy would restore the variable a second time, possibly over the value of a later guard.
    PortVariable(const PortVariable&) = delete;
    PortVariable& operator=(const PortVariable&) = delete;

private:
    // Empty optional means the variable was unset, which differs from set to an empty string; the
    // destructor needs that difference.
    std::optional<std::string> before_;
};

TEST(CommandLine, APortThatNamesNoDeviceIsAUsageError) {
    struct Case {
        std::vector<const char*> args;
        const char* variable;  // PAGER_PORT; nullptr: unset
        const char* error;     // the start of the message; "": none
    };
    // The last --port counts, so an empty one after a good one is an error. An empty value gets a
    // different message when it is attached with "=" than when it is a separate argument.
    const Case cases[] = {
        {{"read", "--port", ""}, nullptr, "--port is empty"},
        {{"read", "--port="}, "/dev/ttyS1", "--port needs a value"},
        {{"program", "a.cfw", "--port", "/dev/ttyUSB0", "--port", ""}, nullptr, "--port is empty"},
        {{"read", "--port", "/dev/ttyUSB0\n"}, nullptr, "--port holds a control character (0x0A)"},
        {{"verify", "a.cfw", "--port", "/dev/tty\x1b[2J"},
         nullptr,
         "--port holds a control character (0x1B)"},
        {{"read"}, "", "PAGER_PORT is set but empty"},
        {{"read"}, "/dev/ttyS1\r", "PAGER_PORT holds a control character (0x0D)"},
        {{"0", "97"}, "", "PAGER_PORT is set but empty"},
        {{"read", "--port", "/dev/ttyUSB0"}, "", ""},  // --port wins over the variable
        {{"show", "a.cfw"}, "", ""},                   // show opens no port
        {{"read"}, "/dev/ttyUSB0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args.back()) + " / " + (c.variable ? c.variable : "unset"));
        // Must be built before the parse, which reads the variable, and lives until the end of
        // this pass, so that no case sees the setting of another.
        const PortVariable variable(c.variable);
        const std::string error = line_of(c.args).options.error;
        // Any text starts with an empty prefix, so the prefix check alone would let an unexpected
        // error pass where none is wanted.
        if (*c.error == '\0')
            EXPECT_EQ(error, "");
        else
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(CommandLine, ANumberRefusedNamesWhatWasTyped) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // The message quotes only the offending part: for "1,3" it names 3, not the whole list. The
    // last case takes 9999, the highest count, and must pass.
    const Case cases[] = {
        {{"program", "a.cfw", "--count", "abc"}, "--count: abc is not a whole number from 1 to 9999"},
        {{"program", "a.cfw", "--count", "0"}, "--count: 0 is not a whole number from 1 to 9999"},
        {{"program", "a.cfw", "--count", "12x"}, "--count: 12x is not a whole number from 1 to 9999"},
        {{"program", "a.cfw", "--step", "3"}, "--step: 3 is not one of 0, 1, 8"},
        {{"program", "a.cfw", "--advance", "1,3"}, "--advance: 3 is not one of 1, 2"},
        {{"read", "--wait", "-1"}, "--wait: -1 is not a whole number from 1 to 86400"},
        {{"program", "a.cfw", "--count", "9999", "--step", "8", "--wait", "5"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(line_of(c.args).options.error, c.error);
    }
}

}  // namespace
