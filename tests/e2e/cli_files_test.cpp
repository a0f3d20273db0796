// show and diff of both programs on the golden configuration files, and the
// one-line messages and exit statuses of bad input, without a terminal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "e2e_support.h"
#include "event_schema.h"

namespace {

namespace fs = std::filesystem;

// One row for each program, so that a test body is written once and run for both families. The
// scratch file names take their extension from golden, which keeps the two programs' files apart
// in a shared directory.
struct Program {
    const char* path;
    const char* name;
    const char* golden;    // the golden file of its family
    const char* other;     // the other family's
    const char* not_mine;  // what a file of the other family is called
};

// The rows mirror each other: what is golden in one is other in the next. So golden(p.other) is a
// well-formed file of the wrong family, and not_mine is the message it must get.
const Program programs[] = {
    {WIDEEDIT_PATH, "wideedit", "sample.cfw", "sample.cf8", "not a wideedit configuration file"},
    {ALPHAEDIT_PATH, "alphaedit", "sample.cf8", "sample.cfw", "not an alphaedit configuration file"},
};

std::string golden(const char* name) { return std::string(GOLDEN_DIR) + "/" + name; }

// Binary mode writes the bytes as given. The stream closes when the function returns, so a program
// started afterwards finds the whole file.
void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The golden file with one text replaced (the same length keeps the layout).
std::string changed(const std::string& file, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced. A text that is not found leaves the copy equal to the
    // golden file, and a diff test then fails with status 0 where it expects 1; without the npos
    // check replace would throw instead.
    std::string text = e2e::read_file(file);
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(CommandLineShow, PrintsEveryPageWithItsLabelsAndValues) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const e2e::CommandRun human = e2e::run_command({p.path, "show", golden(p.golden)});
        // An ASSERT leaves the whole test, so after a failure here the second program is not
        // tried.
        ASSERT_EQ(human.status, 0) << human.err;
        EXPECT_EQ(human.err, "");
        // The two blanks after the number tell the pages apart: "Page 1  " is not found inside
        // "Page 10  ", so page 1 cannot pass on the strength of page 10.
        for (int page = 1; page <= 15; ++page)
            EXPECT_NE(human.out.find("Page " + std::to_string(page) + "  "), std::string::npos) << page;
        // The same eight texts are looked for with both programs, so both golden files must hold
        // them; whoever edits one file has to keep them in the other.
        for (const char* line :
             {"  ADDRESS 1 ", "0001000", "POWER ON MESSAGE", "Hello World", "PRESET MESSAGE 02",
              "Call the office", "\"HED\" CODE", "NEW PAGER PASSWORD"})
            EXPECT_NE(human.out.find(line), std::string::npos) << line;
        // The new write password of the file shows masked, as the pages show it.
        EXPECT_EQ(human.out.find("AB12"), std::string::npos);
        // That AB12 is absent would also hold if the field were left out altogether. The stars
        // show that the password is there and masked.
        EXPECT_NE(human.out.find("****"), std::string::npos);
        // 033 is the escape character that opens a terminal's colour sequences, so one find covers
        // all colours.
        EXPECT_EQ(human.out.find('\033'), std::string::npos) << "no colour without a terminal";

        // --json: one object per field, the same fields as the lines for people.
        const e2e::CommandRun json = e2e::run_command({p.path, "show", "--json", golden(p.golden)});
        ASSERT_EQ(json.status, 0) << json.err;
        std::vector<std::string> objects = e2e::lines_of(json.out);
        ASSERT_FALSE(objects.empty());
        // The end object closes the output and describes no field. It is checked and then removed,
        // so that the objects left can be counted against the field lines.
        EXPECT_EQ(objects.back(), R"({"event":"end","status":0})");
        objects.pop_back();
        int field_lines = 0;
        // Field lines are the ones that begin with two blanks; page headings do not count. rfind
        // with position 0 matches only at the start of the line, and the comparison adds 1 or 0.
        for (const std::string& line : e2e::lines_of(human.out)) field_lines += line.rfind("  ", 0) == 0;
        EXPECT_EQ(static_cast<int>(objects.size()), field_lines);
        bool found_address = false;
        for (const std::string& line : objects) {
            // With false as its last argument parse does not throw on bad text but returns a
            // discarded value. That is no object, so the next line fails and prints the offending
            // line.
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            ASSERT_TRUE(j.is_object()) << line;
            EXPECT_TRUE(j.contains("page") && j.contains("title") && j.contains("label") &&
                        j.contains("value"));
            // Finding the label is not enough: the flag is set only when the value with it is the
            // address in full, leading zeros included.
            if (j.value("label", "") == "ADDRESS 1") found_address = j.value("value", "") == "0001000";
        }
        EXPECT_TRUE(found_address);
    }
}

TEST(CommandLineDiff, NamesTheFieldsThatDifferAndExitsOneForThem) {
    e2e::ScratchDir dir{"cli_diff"};
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const std::string ext = fs::path(p.golden).extension().string();
        const fs::path message = fs::path(dir.path()) / ("message" + ext);
        const fs::path password = fs::path(dir.path()) / ("password" + ext);
        // Each copy differs from the golden file in a single field, and both replacements keep the
        // length: 11 characters for the message, 4 for the password.
        write_file(message, changed(golden(p.golden), "Hello World", "Hello There"));
        write_file(password, changed(golden(p.golden), "AB12", "ZZ99"));

        // A file compared with itself gives the baseline: status 0 and not a single line of
        // output.
        const e2e::CommandRun same = e2e::run_command({p.path, "diff", golden(p.golden), golden(p.golden)});
        EXPECT_EQ(same.status, 0) << same.err;
        EXPECT_EQ(same.out, "");

        const e2e::CommandRun differ = e2e::run_command({p.path, "diff", golden(p.golden), message.string()});
        EXPECT_EQ(differ.status, 1) << differ.err;
        const std::vector<std::string> lines = e2e::lines_of(differ.out);
        // One changed field must give one line, neither a heading nor a total beside it. The
        // assert also keeps lines[0] below from reading an empty vector.
        ASSERT_EQ(lines.size(), 1u) << differ.out;
        EXPECT_NE(lines[0].find("POWER ON MESSAGE"), std::string::npos);
        EXPECT_NE(lines[0].find("Hello World"), std::string::npos);
        EXPECT_NE(lines[0].find("Hello There"), std::string::npos);

        // Two passwords differ without either being shown.
        const e2e::CommandRun secret =
            e2e::run_command({p.path, "diff", "--json", golden(p.golden), password.string()});
        EXPECT_EQ(secret.status, 1) << secret.err;
        EXPECT_NE(secret.out.find("NEW PAGER PASSWORD"), std::string::npos);
        EXPECT_EQ(secret.out.find("AB12"), std::string::npos);
        EXPECT_EQ(secret.out.find("ZZ99"), std::string::npos);
        // The first line is the object of the difference, since the end object comes last. at(0)
        // throws on empty output, which counts as a failure of the test. The password field is on
        // page 15, the last page.
        const nlohmann::json j = nlohmann::json::parse(e2e::lines_of(secret.out).at(0), nullptr, false);
        EXPECT_EQ(j.value("page", 0), 15);
    }
}

TEST(CommandLineFiles, BadInputGetsOneLineAndItsExitStatus) {
    e2e::ScratchDir dir{"cli_bad"};
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const std::string ext = fs::path(p.golden).extension().string();
        const std::string cut = (fs::path(dir.path()) / ("cut" + ext)).string();
        // Sixty bytes keep the beginning of a real file and lose the rest. With the right
        // extension on the name, it is the content that has to be refused.
        write_file(cut, e2e::read_file(golden(p.golden)).substr(0, 60));
        const std::string folder = (fs::path(dir.path()) / ("folder" + ext)).string();
        // A directory can carry the extension too, so a check of the name alone would let it
        // through.
        fs::create_directory(folder);
        struct Case {
            std::vector<std::string> args;
            int status;
            const char* says;
        };
        // Status 2 stands for a command line that is wrong in itself, 3 for a file that cannot be
        // used. The two rows with a bad --port need no pager: the value is refused as text, before
        // any port matters.
        const Case cases[] = {
            {{"show", (fs::path(dir.path()) / ("missing" + ext)).string()}, 3, "No such file"},
            {{"show", cut}, 3, "malformed"},
            {{"show", golden(p.other)}, 3, p.not_mine},
            {{"read", "--port", ""}, 2, "--port is empty"},
            {{"read", "--port", "/dev/ttyS0\n"}, 2, "--port holds a control character"},
            {{"show", folder}, 3, "is a directory"},
            {{"diff", golden(p.golden), cut}, 3, "malformed"},
            {{"show"}, 2, "file is required"},
            {{"show", golden(p.golden), "--colour"}, 2, "unknown option --colour"},
            {{"show", golden(p.golden), golden(p.golden)}, 2, "unexpected argument"},
            {{"show", "--model", "1", golden(p.golden)}, 2, "model 1 is not one of"},
            {{"frobnicate"}, 2, "unknown command frobnicate"},
        };
        for (const Case& c : cases) {
            std::vector<std::string> argv{p.path};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            const e2e::CommandRun r = e2e::run_command(argv);
            EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            // Scripts rely on this split: the problem is one line on standard error, and standard
            // output stays empty, so a failed command leaves no partial result in a pipe.
            EXPECT_EQ(e2e::lines_of(r.err).size(), 1u) << r.err;
            EXPECT_EQ(r.out, "");
        }
    }
}

// Each subcommand's --help lists its own options and no other, in words
// without the parser's decorations, within 80 columns; so does the
// program's --help.
TEST(CommandLineHelp, EachCommandListsOnlyItsOwnOptionsWithinEightyColumns) {
    // Both lists hold plain substrings to look for in the whole help text. An entry such as
    // "--port PATH" checks the name of the operand along with the option.
    struct Case {
        std::vector<std::string> args;
        std::vector<const char*> has, lacks;
    };
    // The leading dashes matter in a substring search. "--password-file" is not found in
    // "--group-password-file", which has a single dash before "password", so program can list the
    // one and lack the other. In the same way "--no-verify" does not count as "--verify ".
    const Case cases[] = {
        {{"--help"}, {"--port PATH", "--verify", "--backup DIR", "--list-ports"}, {}},
        {{"read", "--help"},
         {"--port PATH", "--trace FILE", "--register PATH", "--no-register", "--password-file FILE",
          "--model ID", "--wait SECONDS", "-o, --output FILE", "--json"},
         {"--backup", "--allow-reuse", "--verify", "--count"}},
        {{"program", "--help"},
         {"--port PATH", "--trace FILE", "--backup DIR", "--allow-reuse", "--register PATH", "--count N",
          "--no-verify", "--group-password-file FILE"},
         {"--verify ", "--password-file"}},
        {{"verify", "--help"},
         {"--port PATH", "--trace FILE", "--password-file FILE", "--model ID"},
         {"--backup", "--allow-reuse", "--register", "--verify ", "--count"}},
        {{"show", "--help"},
         {"--model ID", "--json"},
         {"--port", "--trace", "--backup", "--verify", "--register"}},
        {{"diff", "--help"}, {"--model ID", "--json"}, {"--port", "--trace", "--backup", "--allow-reuse"}},
        {{"register", "--help"}, {"--register PATH", "list", "next-free"}, {"--port", "--backup", "--trace"}},
        {{"register", "list", "--help"},
         {"--cap-code N", "--register PATH", "--json"},
         {"--port", "--backup"}},
    };
    for (const Program& p : programs) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + " " + c.args.front());
            std::vector<std::string> argv{p.path};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            const e2e::CommandRun r = e2e::run_command(argv);
            ASSERT_EQ(r.status, 0) << r.err;
            for (const std::string& line : e2e::lines_of(r.out)) {
                // size() counts bytes, which equals columns as long as the help text is plain
                // ASCII.
                EXPECT_LE(line.size(), 80u) << line;
                // ":INT" and " in [" are type and range notes that must not reach the reader; the
                // help names its operands in words such as N or SECONDS.
                EXPECT_EQ(line.find(":INT"), std::string::npos) << line;
                EXPECT_EQ(line.find(" in ["), std::string::npos) << line;
            }
            for (const char* option : c.has) EXPECT_NE(r.out.find(option), std::string::npos) << option;
            for (const char* option : c.lacks) EXPECT_EQ(r.out.find(option), std::string::npos) << option;
        }
    }
}

// Standard output that cannot be written (a full disk, a closed descriptor)
// is said on standard error, and never ends in status 0.
TEST(CommandLineOutput, AFailedWriteOfStandardOutputIsSaidAndEndsInStatus11) {
    e2e::ScratchDir dir{"cli_full"};
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const std::string ext = fs::path(p.golden).extension().string();
        const fs::path message = fs::path(dir.path()) / ("message" + ext);
        write_file(message, changed(golden(p.golden), "Hello World", "Hello There"));
        struct Case {
            std::vector<std::string> args;
            int status;
        };
        // Each row must have something to print, or no write could fail. A plain diff of equal
        // files prints nothing, so that row uses --json, which still writes its end object. Where
        // the files differ, status 1 wins over 11.
        const Case cases[] = {
            {{"show", golden(p.golden)}, 11},
            {{"show", "--json", golden(p.golden)}, 11},
            {{"diff", golden(p.golden), golden(p.golden), "--json"}, 11},
            {{"diff", golden(p.golden), message.string()}, 1},  // the files differ, and that is still said
            {{"--help"}, 11},
            {{"--version"}, 11},
            {{"show", "--help"}, 11},
            {{"register", "list", "--register", dir.path() + "/site.db"}, 11},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.args.front());
            std::vector<std::string> argv{p.path};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            e2e::CommandSetup full;
            // On Linux /dev/full opens normally and fails each write with ENOSPC, which gives the
            // "No space left on device" in the expected text. It stands in for a full disk without
            // filling one.
            full.stdout_path = "/dev/full";
            const e2e::CommandRun r = e2e::run_command(argv, full);
            EXPECT_EQ(r.status, c.status) << r.err;
            // The message is required for the row with status 1 as well; there it is the only sign
            // that the list of differences was lost.
            EXPECT_NE(r.err.find("cannot write standard output: No space left on device"), std::string::npos)
                << r.err;
        }
    }
}

// Every object of --json output is an event of the one schema, and every
// run ends with one end object that carries its status, errors included.
TEST(CommandLineEvents, FileCommandsAndUsageErrorsFollowTheEventSchema) {
    e2e::ScratchDir dir{"cli_events"};
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const std::string ext = fs::path(p.golden).extension().string();
        const fs::path message = fs::path(dir.path()) / ("message" + ext);
        write_file(message, changed(golden(p.golden), "Hello World", "Hello There"));
        struct Case {
            std::vector<std::string> args;
            int status;
        };
        // The rows cover the statuses 0 to 3. Those with status 2 fail while the command line is
        // still being read, and --json must be honoured even then, also for a command that does
        // not exist.
        const Case cases[] = {
            {{"show", "--json", golden(p.golden)}, 0},
            {{"diff", "--json", golden(p.golden), message.string()}, 1},
            {{"diff", "--json", golden(p.golden), golden(p.golden)}, 0},
            {{"show", "--json", golden(p.other)}, 3},
            {{"show", "--json", golden(p.golden), "--bogus"}, 2},
            {{"program", "--json"}, 2},
            {{"frobnicate", "--json"}, 2},
            {{"register", "list", "--json", "--register", dir.path() + "/site.db"}, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.args.front() + " " + c.args.back());
            std::vector<std::string> argv{p.path};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            const e2e::CommandRun r = e2e::run_command(argv);
            EXPECT_EQ(r.status, c.status) << r.err;
            // The check returns its complaints as text, so comparing with an empty string prints
            // them all when the test fails.
            EXPECT_EQ(e2e::event_schema_problems(r.out, dir.path()), "");
            const std::vector<std::string> lines = e2e::lines_of(r.out);
            ASSERT_FALSE(lines.empty());
            const nlohmann::json end = nlohmann::json::parse(lines.back(), nullptr, false);
            // The default of -1 is no exit status, so an end object without a status cannot pass,
            // not even where 0 is expected.
            EXPECT_EQ(end.value("status", -1), c.status) << lines.back();
            // For these commands 0 and 1 are results, equal or different, and need no explanation.
            // From 2 upwards the run has failed, and the end object must say why.
            if (c.status >= 2) {
                EXPECT_FALSE(end.value("message", "").empty()) << lines.back();
            }
        }
    }
}

}  // namespace
