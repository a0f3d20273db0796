// The register command over a real register file.
#include "cli/register_command.h"

#include "../support/config_text.h"
#include "../support/scratch_dir.h"
#include "cli/exit_status.h"
#include "cli/front.h"
#include "register/sqlite_register.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using What = RegisterRequest::What;
using Format = RegisterRequest::Format;

// Gives each test a fresh register file with three programmed rows, and runs requests against it
// with the output and the messages caught in strings.
class RegisterCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        reg = reg::open_sqlite_register(dir.path() + "/pagers.db");
        for (int n = 0; n < 3; ++n) {
            reg::Record r;
            r.program = "wideedit";
            r.model = 97;
            r.port = "/dev/pts/3";
            r.time = "2026-05-0" + std::to_string(n + 1) + "T10:00:00Z";
            // Rows 1 to 3 hold the codes 4000, 4008 and 4016, marked as advanced. Function -1 is
            // shown as A-D. The third address is the same in every row and not advanced, so it
            // counts as a group code and causes no conflict.
            r.addresses[0] = {4000u + 8u * n, -1, true};
            r.addresses[2] = {1234567, 2, false};
            // Mixed line ends, a comma and quotes are in the text so that the export test notices
            // any translation or escaping.
            r.config = "4.70 \r\n\r" + std::to_string(n) + ",\"quoted\"\r\n-1";
            r.batch_id = "B1";
            r.batch_pager = n + 1;
            // The claim must come first: it fills in r.row, which finish needs to find the row.
            reg->claim(r, false);
            // Only n = 1, which is row 2, gets a negative step result, so that row is the failed
            // one.
            reg->finish(r.row, {{{"System Data", 1}, {"Preformed Msgs.", n == 1 ? -2 : 1}}, "", ""});
        }
    }

    int run(const RegisterRequest& q) {
        // Emptied on each run, so that the checks see the text of the latest request alone.
        out.str("");
        err.str("");
        return run_register_request(q, *reg, out, err);
    }

    // Members are destroyed in reverse order, so the register is closed before its directory
    // object goes. Keep dir declared ahead of reg.
    test_support::ScratchDir dir{"register_command"};
    std::unique_ptr<reg::PagerRegister> reg;
    std::ostringstream out, err;
};

TEST_F(RegisterCommand, ListsInEveryFormat) {
    RegisterRequest q;
    q.what = What::list;
    ASSERT_EQ(run(q), exit_ok);
    const std::string table = out.str();
    // The star marks an advanced code; the group code on the next line must be followed by a space
    // instead.
    EXPECT_NE(table.find("0004000*"), std::string::npos) << table;
    EXPECT_NE(table.find("1234567 "), std::string::npos) << table;
    EXPECT_NE(table.find("B1/2"), std::string::npos) << table;
    EXPECT_NE(table.find("FAILED Preformed Msgs."), std::string::npos) << table;

    q.format = Format::csv;
    ASSERT_EQ(run(q), exit_ok);
    std::istringstream lines(out.str());
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    EXPECT_TRUE(
        header.starts_with("row,time,host,login,program,model,port,action,address1,function1,advanced1,"));
    EXPECT_TRUE(first.starts_with("1,2026-05-01T10:00:00Z,")) << first;
    // Each address takes three columns: 4000,A-D,1 is the first, 0,,0 the unused second and
    // 1234567,C,0 the group code.
    EXPECT_NE(first.find(",program,4000,A-D,1,0,,0,1234567,C,0,"), std::string::npos) << first;

    q.format = Format::json;
    // Only row 2 holds 4008, so the output is a single object; parse would throw if a second one
    // followed.
    q.cap_code = 4008;
    ASSERT_EQ(run(q), exit_ok);
    const auto row = nlohmann::json::parse(out.str());
    EXPECT_EQ(row["row"], 2);
    EXPECT_EQ(row["addresses"][0]["cap_code"], 4008);
    EXPECT_EQ(row["addresses"][0]["advanced"], true);
    EXPECT_EQ(row["addresses"][2]["function"], "C");
    EXPECT_EQ(row["result"], "FAILED Preformed Msgs.");
    EXPECT_EQ(row["steps"].size(), 2u);

    // The code filter is cleared, or it would still narrow the list to row 2. The format stays
    // JSON with one line per row, so rows 2 and 3 give two line ends.
    q.cap_code.reset();
    q.since = "2026-05-02";
    ASSERT_EQ(run(q), exit_ok);
    const std::string since = out.str();
    EXPECT_EQ(std::count(since.begin(), since.end(), '\n'), 2);
}

TEST_F(RegisterCommand, ShowExportNextFreeAndRelease) {
    struct Case {
        const char* name;
        RegisterRequest request;
        int status;
        const char* out_has;
        const char* err_has;
    };
    // Fills only the fields that a case needs; a zero stands in for those its command does not
    // use.
    const auto make = [](What what, std::int64_t row, std::uint32_t code, int count = 0, int step = 0,
                         std::uint32_t from = 0) {
        RegisterRequest q;
        q.what = what;
        q.row = row;
        q.release_code = code;
        q.count = count;
        q.step = step;
        q.from = from;
        return q;
    };
    // The cases run in order on one register, so the searches come before the release of 4016.
    // Five codes in steps of 8 cannot start at 4000, which is held, nor at 4008, because the
    // second would be 4016; 4024 is the first start that fits. From 4001 the series is 4001, 4009,
    // 4017 and so on, which meets no held code.
    const Case cases[] = {
        {"show a row", make(What::show, 3, 0), exit_ok, "Address 1:     0004016  function A-D  advanced", ""},
        {"show a row's group address", make(What::show, 3, 0), exit_ok, "1234567  function C  kept (group)",
         ""},
        {"show a row that is not there", make(What::show, 9, 0), exit_failed, "", "holds no row 9"},
        {"next free after the batch", make(What::next_free, 0, 0, 5, 8, 4000), exit_ok, "4024\n", ""},
        {"next free in another frame", make(What::next_free, 0, 0, 5, 8, 4001), exit_ok, "4001\n", ""},
        {"no room for the batch", make(What::next_free, 0, 0, 5, 1, 2097150), exit_failed, "",
         "No batch of 5"},
        {"release a held code", make(What::release, 0, 4016), exit_ok, "Released 0004016\n", ""},
        {"release it again", make(What::release, 0, 4016), exit_failed, "",
         "0004016 is not held by any pager."},
        {"a group code is never held", make(What::release, 0, 1234567), exit_failed, "", "is not held"},
        {"nothing asked", make(What::none, 0, 0), exit_usage, "", "name one of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.request), c.status);
        // An empty expected text is found in any output, so these two checks only bind where the
        // case names some text.
        EXPECT_NE(out.str().find(c.out_has), std::string::npos) << out.str();
        EXPECT_NE(err.str().find(c.err_has), std::string::npos) << err.str();
    }
    // Two codes are wanted, 4008 and 4016, and both are free by now; 4000 is still held by row 1,
    // so the search cannot start there.
    EXPECT_EQ(reg->next_free(2, 8, 4000), 4008u);  // 4008 failed, 4016 released above
}

TEST_F(RegisterCommand, ExportWritesTheRowsConfigurationByteForByte) {
    RegisterRequest q;
    q.what = What::export_row;
    q.row = 2;
    q.output = dir.path() + "/pager.cfw";
    ASSERT_EQ(run(q), exit_ok);
    // Binary mode keeps the carriage returns and line feeds as stored; the comparison is of exact
    // bytes.
    std::ifstream in(q.output, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, reg->find(2)->config);

    q.output = dir.path() + "/no/such/folder/pager.cfw";
    EXPECT_EQ(run(q), exit_bad_file);
    EXPECT_NE(err.str().find("Cannot write"), std::string::npos);
    // The output path is still the unwritable one, so this also shows that a missing row is
    // reported ahead of a bad path.
    q.row = 99;
    EXPECT_EQ(run(q), exit_failed);
}

TEST_F(RegisterCommand, ExportOfARowThatSetAPasswordWritesLine15EmptyAndSaysSo) {
    reg::Record r;
    r.program = "wideedit";
    r.config = test_support::config_with_password("Qz7#");
    // Recording sets r.row, which the request below uses to pick this row instead of one from the
    // fixture.
    reg->record(r);
    RegisterRequest q;
    q.what = What::export_row;
    q.row = r.row;
    q.output = dir.path() + "/secret.cfw";
    ASSERT_EQ(run(q), exit_ok);
    std::ifstream in(q.output, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The rest of the configuration must come through unchanged, with only the password gone.
    EXPECT_EQ(written, test_support::config_with_password(""));
    EXPECT_NE(err.str().find("line 15 of " + q.output + " is empty"), std::string::npos) << err.str();

    q.row = 2;  // set none
    ASSERT_EQ(run(q), exit_ok);
    EXPECT_EQ(err.str(), "");
}

TEST_F(RegisterCommand, EveryOutputShowsAnyStoredByteValidly) {
    reg::Record r;
    r.program = "wideedit";
    r.host = "ws\xE9\xFF\xC3";        // Latin-1 and broken UTF-8
    r.port = "/dev/\x1B[2J\xC2\x9B";  // a terminal command, C0 and C1
    r.login = "j\xC3\xBCrgen";        // valid UTF-8 stays
    reg->record(r);
    struct Case {
        What what;
        Format format;
    };
    const Case cases[] = {{What::list, Format::json},
                          {What::show, Format::json},
                          {What::list, Format::table},
                          {What::show, Format::table},
                          {What::list, Format::csv}};
    for (const Case& c : cases) {
        // Combines both enum values into one number, so that a failure tells which command and
        // format it came from.
        SCOPED_TRACE(static_cast<int>(c.what) * 10 + static_cast<int>(c.format));
        RegisterRequest q;
        q.what = c.what;
        q.format = c.format;
        q.row = r.row;
        ASSERT_EQ(run(q), exit_ok) << err.str();
        const std::string text = out.str();
        // Holds for all formats, JSON included: the control characters must never reach the output
        // raw.
        EXPECT_EQ(text.find('\x1B'), std::string::npos);
        EXPECT_EQ(text.find("\xC2\x9B"), std::string::npos);
        if (c.format != Format::json) {
            // In table and CSV output each invalid byte is written as four visible characters,
            // such as \xE9, while the valid two-byte letter in the login is left alone.
            EXPECT_NE(text.find("ws\\xE9\\xFF\\xC3"), std::string::npos) << text;
            const bool has_port = c.what == What::show || c.format == Format::csv;  // the table has none
            EXPECT_EQ(text.find("/dev/\\x1B[2J\\xC2\\x9B") != std::string::npos, has_port) << text;
            EXPECT_NE(text.find("j\xC3\xBCrgen"), std::string::npos) << text;
            continue;
        }
        std::istringstream lines(text);
        nlohmann::json last;
        // Each line has to be a complete JSON value. A list puts the newest row last, so after the
        // loop last holds the row recorded above, for list and show alike.
        for (std::string line; std::getline(lines, line);)
            last = nlohmann::json::parse(line);  // throws when invalid
        // JSON turns each invalid byte into the character with the same number: E9, FF and C3
        // become U+00E9, U+00FF and U+00C3. The valid pair C3 BC in the login stays one character,
        // U+00FC.
        EXPECT_EQ(last["host"], "ws\u00E9\u00FF\u00C3");
        EXPECT_EQ(last["login"], "j\u00FCrgen");
    }
}

}  // namespace

namespace {

TEST(RegisterCommandLine, TheRegisterOptionsGoAnywhereAfterTheCommand) {
    struct Case {
        std::vector<const char*> args;
        std::string location;
        bool no_register, json;
    };
    // The options are tried before the command, straight after it and behind the subcommand's
    // name; in each place they must reach the same fields.
    const Case cases[] = {
        {{"register", "list", "--register", "site.db", "--json"}, "site.db", false, true},
        {{"--register=a.db", "register", "next-free", "--count", "2", "--step", "1"}, "a.db", false, false},
        {{"register", "--no-register", "show", "3"}, "", true, false},
    };
    for (const Case& c : cases) {
        // The program name goes first, as the parser takes the command from the arguments after
        // it.
        std::vector<const char*> argv = {"wideedit"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandLine line = parse_command_line(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(line.options.error, "");
        // Asserted, not expected, since the next line reads through the pointer.
        ASSERT_NE(line.command, nullptr);
        EXPECT_STREQ(line.command->name, "register");
        EXPECT_EQ(line.options.register_location, c.location);
        EXPECT_EQ(line.options.no_register, c.no_register);
        EXPECT_EQ(line.json, c.json);
    }
    // The same request with a step of 1 passes above, so the 3 is what gets refused.
    std::vector<const char*> argv = {"wideedit", "register", "next-free", "--count", "2", "--step", "3"};
    EXPECT_NE(parse_command_line(static_cast<int>(argv.size()), argv.data()).options.error, "");
}

}  // namespace
