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

namespace {

namespace fs = std::filesystem;

// One editor with the files it is tried on, so that each test runs the same checks on both
// programs.
struct Program {
    const char* path;
    const char* name;
    const char* golden;  // the golden file of its family
    const char* other;   // the other family's
};

// Each program's own golden file is the other's wrong one, which the bad input test needs for its
// "not a" case.
const Program programs[] = {
    {WIDEEDIT_PATH, "wideedit", "sample.cfw", "sample.cf8"},
    {ALPHAEDIT_PATH, "alphaedit", "sample.cf8", "sample.cfw"},
};

std::string golden(const char* name) { return std::string(GOLDEN_DIR) + "/" + name; }

// Binary mode keeps the CR LF bytes as they are. The stream closes on return, so a program started
// afterwards sees the whole file.
void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The golden file with one text replaced (the same length keeps the layout).
std::string changed(const std::string& file, const std::string& from, const std::string& to) {
    // When the text is not found the file comes back unchanged, and the diff tests then fail
    // because they expect a difference.
    std::string text = e2e::read_file(file);
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(CommandLineShow, PrintsEveryPageWithItsLabelsAndValues) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const e2e::CommandRun human = e2e::run_command({p.path, "show", golden(p.golden)});
        ASSERT_EQ(human.status, 0) << human.err;
        EXPECT_EQ(human.err, "");
        // The two blanks after the number keep "Page 1" from being found in "Page 10".
        for (int page = 1; page <= 15; ++page)
            EXPECT_NE(human.out.find("Page " + std::to_string(page) + "  "), std::string::npos) << page;
        for (const char* line :
             {"  ADDRESS 1 ", "0001000", "POWER ON MESSAGE", "Hello World", "PRESET MESSAGE 02",
              "Call the office", "\"HED\" CODE", "NEW PAGER PASSWORD"})
            EXPECT_NE(human.out.find(line), std::string::npos) << line;
        // The new write password of the file shows masked, as the pages show it.
        EXPECT_EQ(human.out.find("AB12"), std::string::npos);
        // Together with the check above: the password field is printed, but as stars. Without this
        // one, leaving the field out would pass as well.
        EXPECT_NE(human.out.find("****"), std::string::npos);
        EXPECT_EQ(human.out.find('\033'), std::string::npos) << "no colour without a terminal";

        // --json: one object per field, the same fields as the lines for people.
        const e2e::CommandRun json = e2e::run_command({p.path, "show", "--json", golden(p.golden)});
        ASSERT_EQ(json.status, 0) << json.err;
        const std::vector<std::string> objects = e2e::lines_of(json.out);
        int field_lines = 0;
        // rfind from position 0 finds the blanks only at the start of a line, and each hit adds 1.
        // The count relies on field lines being indented by two blanks and page headings not.
        for (const std::string& line : e2e::lines_of(human.out)) field_lines += line.rfind("  ", 0) == 0;
        EXPECT_EQ(static_cast<int>(objects.size()), field_lines);
        bool found_address = false;
        for (const std::string& line : objects) {
            // With exceptions switched off a bad line parses to a discarded value, which is no
            // object, so the assertion can show the line.
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            ASSERT_TRUE(j.is_object()) << line;
            EXPECT_TRUE(j.contains("page") && j.contains("title") && j.contains("label") &&
                        j.contains("value"));
            if (j.value("label", "") == "ADDRESS 1") found_address = j.value("value", "") == "0001000";
        }
        EXPECT_TRUE(found_address);
    }
}

// The exit status follows the diff tool: 0 for the same content, 1 for a difference. Trouble with
// the arguments or files has numbers of its own, 2 and 3, so a script can tell them from a
// difference.
TEST(CommandLineDiff, NamesTheFieldsThatDifferAndExitsOneForThem) {
    e2e::ScratchDir dir{"cli_diff"};
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const std::string ext = fs::path(p.golden).extension().string();
        const fs::path message = fs::path(dir.path()) / ("message" + ext);
        const fs::path password = fs::path(dir.path()) / ("password" + ext);
        // Both replacements keep the length, 11 characters for the message and 4 for the password,
        // so no later field moves and just one differs.
        write_file(message, changed(golden(p.golden), "Hello World", "Hello There"));
        write_file(password, changed(golden(p.golden), "AB12", "ZZ99"));

        const e2e::CommandRun same = e2e::run_command({p.path, "diff", golden(p.golden), golden(p.golden)});
        EXPECT_EQ(same.status, 0) << same.err;
        // Equal files print nothing at all, so the output alone tells as much as the status.
        EXPECT_EQ(same.out, "");

        const e2e::CommandRun differ = e2e::run_command({p.path, "diff", golden(p.golden), message.string()});
        EXPECT_EQ(differ.status, 1) << differ.err;
        const std::vector<std::string> lines = e2e::lines_of(differ.out);
        // One changed field gives one line, which holds the label and both values.
        ASSERT_EQ(lines.size(), 1u) << differ.out;
        EXPECT_NE(lines[0].find("POWER ON MESSAGE"), std::string::npos);
        EXPECT_NE(lines[0].find("Hello World"), std::string::npos);
        EXPECT_NE(lines[0].find("Hello There"), std::string::npos);

        // Two passwords differ without either being shown.
        const e2e::CommandRun secret =
            e2e::run_command({p.path, "diff", "--json", golden(p.golden), password.string()});
        // A changed password still counts as a difference and names its field; only the old and
        // new values have to stay out of the output.
        EXPECT_EQ(secret.status, 1) << secret.err;
        EXPECT_NE(secret.out.find("NEW PAGER PASSWORD"), std::string::npos);
        EXPECT_EQ(secret.out.find("AB12"), std::string::npos);
        EXPECT_EQ(secret.out.find("ZZ99"), std::string::npos);
        // at(0) throws on empty output, so a missing line fails the test instead of reading past
        // the end.
        const nlohmann::json j = nlohmann::json::parse(e2e::lines_of(secret.out).at(0), nullptr, false);
        EXPECT_EQ(j.value("page", 0), 15);
    }
}

// Status 2 is for a command line that is wrong in itself, 3 for a file that cannot be used. The
// message has to be a single line on the error stream.
TEST(CommandLineFiles, BadInputGetsOneLineAndItsExitStatus) {
    e2e::ScratchDir dir{"cli_bad"};
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const std::string ext = fs::path(p.golden).extension().string();
        const std::string cut = (fs::path(dir.path()) / ("cut" + ext)).string();
        // The first 60 bytes begin like a proper file and then break off, so the fault is in the
        // length and not in the kind of file.
        write_file(cut, e2e::read_file(golden(p.golden)).substr(0, 60));
        const std::string folder = (fs::path(dir.path()) / ("folder" + ext)).string();
        fs::create_directory(folder);
        struct Case {
            std::vector<std::string> args;
            int status;
            const char* says;
        };
        // The cases build their paths from the family's extension, so a file is refused for its
        // content or absence and not for its name. In the diff case the first file is good: a bad
        // second one must still stop the command before it prints.
        const Case cases[] = {
            {{"show", (fs::path(dir.path()) / ("missing" + ext)).string()}, 3, "No such file"},
            {{"show", cut}, 3, "malformed"},
            {{"show", golden(p.other)}, 3, "not a"},
            {{"show", folder}, 3, "is a directory"},
            {{"diff", golden(p.golden), cut}, 3, "malformed"},
            {{"show"}, 2, "file is required"},
            {{"show", golden(p.golden), "--colour"}, 2, "unknown option --colour"},
            {{"show", golden(p.golden), golden(p.golden)}, 2, "unexpected argument"},
            {{"show", "--model", "1", golden(p.golden)}, 2, "model 1 is not one of"},
            {{"frobnicate"}, 2, "unknown command frobnicate"},
        };
        // The program's path goes first, as argv[0], and the arguments of the case after it.
        for (const Case& c : cases) {
            std::vector<std::string> argv{p.path};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            const e2e::CommandRun r = e2e::run_command(argv);
            EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            EXPECT_EQ(e2e::lines_of(r.err).size(), 1u) << r.err;
            // Nothing may reach the standard output, or a script reading it could take part of a
            // result for the whole.
            EXPECT_EQ(r.out, "");
        }
    }
}

}  // namespace
