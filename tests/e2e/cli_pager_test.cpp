// read, program and verify of both programs against the virtual pager,
// without a terminal (and, for the password question, in one).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "e2e_support.h"
#include "event_schema.h"
#include "tmux_terminal.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
namespace fs = std::filesystem;

// These strings live as long as the program, which lets a case table below hold a reference to one
// of them instead of a copy.
const std::string golden_wide = std::string(GOLDEN_DIR) + "/sample.cfw";
const std::string golden_alpha = std::string(GOLDEN_DIR) + "/sample.cf8";

// Cap code of address 1 as a pager's system data holds it (entries 28 to 31
// and the frame in entry 0).
std::uint32_t address1(const json& system) {
    // The entry is made unsigned before it is shifted, since a byte of 0x80 or more moved up by 24
    // would overflow a signed int. at() throws when the array is too short, which fails the test.
    const auto b = [&](int i) { return static_cast<std::uint32_t>(system.at(i).get<int>()); };
    // The four entries form one number, most significant byte first.
    const std::uint32_t c = (b(28) << 24) | (b(29) << 16) | (b(30) << 8) | b(31);
    // The upper part is a multiple of 8 and the frame supplies the rest. For example, entries 0,
    // 0x0F, 0xA0, 0 make 0x0FA000; shifted right by 10 that is 1000, and with 0 in the low half of
    // entry 0 the cap code is 1000.
    return ((c >> 10) & 0xFFFFFFF8u) + (b(0) & 0x0F);
}

// Gives each test a scratch directory of its own and, on request, a virtual pager in it. A test
// calls start_pager first and then run, which connects the program to the current pager; without a
// pager, run names a port that does not exist.
class CommandLinePager : public ::testing::Test {
protected:
    // Can be called again within a test to go on with a fresh pager. It returns void because
    // ASSERT_TRUE needs that, and a failed assert ends this function, not the test that called it.
    void start_pager(const std::vector<std::string>& options, const char* family = "wide",
                     const char* model = "100") {
        // The old pager has to go first. Assignment alone would build the new one in the same
        // directory while the old one was still running.
        pager.reset();
        std::vector<std::string> all = {"--family", family, "--model", model};
        all.insert(all.end(), options.begin(), options.end());
        pager = std::make_unique<e2e::VirtualPager>(PAGERSIM_PATH, dir.path(), all);
        ASSERT_TRUE(pager->ready());
    }
    // The program with its subcommand and arguments, on the virtual pager's port.
    e2e::CommandRun run(const char* program, std::vector<std::string> args,
                        std::vector<std::string> env = {}) {
        // args must not be empty, as its first element decides below whether --no-register is
        // added. The port goes behind the caller's arguments, so a test names only what matters to
        // it.
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--port", pager ? pager->cradle() : dir.path() + "/no-cradle"});
        if (args.front() != "verify") argv.push_back("--no-register");  // verify records nothing
        e2e::CommandSetup setup;
        // The program runs in the scratch directory, so a relative name such as cli.cfw ends up
        // where path("cli.cfw") looks for it.
        setup.dir = dir.path();
        setup.env = env;
        setup.timeout = 170s;
        return e2e::run_command(argv, setup);
    }
    std::string path(const std::string& name) const { return dir.path() + "/" + name; }

    // Declared before the pager and therefore destroyed after it: the pager is gone before its
    // directory is.
    e2e::ScratchDir dir{"cli_pager"};
    std::unique_ptr<e2e::VirtualPager> pager;
};

TEST_F(CommandLinePager, ReadWritesWhatTheEditorSavesAfterF3) {
    start_pager({});
    // The reference: the editor in file mode reads the pager (F3) and saves it (F4).
    {
        // The terminal lives only inside this block, so the editor's session is over before the
        // command-line read opens the same port.
        e2e::Launch launch;
        launch.argv = {WIDEEDIT_PATH, "--port", pager->cradle(), "--no-register", "1", "100"};
        launch.working_dir = dir.path();
        e2e::TmuxTerminal term(launch);
        // Each prompt is awaited before the key that answers it. Keys sent blindly could reach the
        // screen before, and the test would then depend on timing.
        ASSERT_TRUE(term.wait_for_text("Press Return to Continue:")) << term.dump();
        term.press(e2e::Key::Enter);
        ASSERT_TRUE(term.wait_for_text("ADDRESS 1 -")) << term.dump();
        term.press(e2e::Key::F3);
        ASSERT_TRUE(term.wait_for_text("Continue with Read/Write??")) << term.dump();
        term.type("y");
        ASSERT_TRUE(term.wait_for_text("Please Press <Return> to Continue")) << term.dump();
        term.press(e2e::Key::Enter);
        // The read itself happens before this prompt, hence the longer limit.
        ASSERT_TRUE(term.wait_for_text("Please Press Any Key to Continue", 30s)) << term.dump();
        term.press(e2e::Key::Enter);
        // Here a text has to disappear: F4 belongs to the editing pages, which are back only when
        // the reading screen has gone.
        ASSERT_TRUE(term.wait_until([](const e2e::Screen& s) { return !s.contains("Reading Pager"); }))
            << term.dump();
        term.press(e2e::Key::F4);
        ASSERT_TRUE(term.wait_for_text("Enter File Name")) << term.dump();
        // Typed without an extension; the editor adds .cfw, as the check for ref.cfw below shows.
        term.type("ref");
        term.press(e2e::Key::Enter);
        ASSERT_TRUE(term.wait_for_text("Please Press <Return> to Continue")) << term.dump();
        term.press(e2e::Key::Enter);
    }
    ASSERT_TRUE(fs::exists(path("ref.cfw")));
    const e2e::CommandRun r = run(WIDEEDIT_PATH, {"read", "--model", "100", "-o", "cli.cfw"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole file is compared, so a difference in version text, layout or padding fails as well
    // as one in a field.
    EXPECT_EQ(e2e::read_file(path("cli.cfw")), e2e::read_file(path("ref.cfw")));
    for (const char* line : {"Pager in Cradle     Passed", "Reading System Data Passed", "Saved cli.cfw"})
        EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\033'), std::string::npos) << "no colour without a terminal";
}

TEST_F(CommandLinePager, ReadWithARegisterThatCannotBeUsedStopsWithStatus8) {
    start_pager({});
    fs::create_directory(path("a-folder.db"));
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the program opens it.
    std::ofstream(path("junk.db"), std::ios::binary) << "not a register at all";
    // Three ways to be unusable: a directory, a file that is no database, and a connection string
    // whose host path does not exist. Each must be noticed before the pager is read.
    const std::string unusable[] = {path("a-folder.db"), path("junk.db"),
                                    "host=" + path("no-server") + " dbname=x"};
    for (const std::string& location : unusable) {
        SCOPED_TRACE(location);
        e2e::CommandSetup setup;
        setup.dir = dir.path();
        setup.timeout = 60s;
        // Called without run(), which would add --no-register and so switch off the very thing
        // under test.
        const e2e::CommandRun r = e2e::run_command({WIDEEDIT_PATH, "read", "--model", "100", "-o", "read.cfw",
                                                    "--port", pager->cradle(), "--register", location},
                                                   setup);
        EXPECT_EQ(r.status, 8) << r.err;
        EXPECT_NE(r.err.find("Nothing was read"), std::string::npos) << r.err;
        // Status 8 promises that nothing was read, so no output file may be left behind either.
        EXPECT_FALSE(fs::exists(path("read.cfw")));
    }
    // The same read on the same pager succeeds once the register is out of the way, which shows
    // that the register alone was the obstacle.
    EXPECT_EQ(run(WIDEEDIT_PATH, {"read", "--model", "100", "-o", "read.cfw"}).status, 0)
        << "--no-register reads";
}

TEST_F(CommandLinePager, BatchOfThreeWithStepEightAdvancesEachPager) {
    start_pager({"--batch", "--verified-batch"});
    const e2e::CommandRun r = run(
        WIDEEDIT_PATH, {"program", golden_wide, "--model", "100", "--count", "3", "--step", "8", "--json"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    int steps = 0;
    // Stays null until a summary event is seen. value() on a null object throws, so a run without
    // a summary fails rather than passing on a default.
    json summary;
    for (const std::string& line : e2e::lines_of(r.out)) {
        const json j = json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        steps += j.value("event", "") == "step";
        if (j.value("event", "") == "summary") summary = j;
    }
    // More than 21 step events for three pagers, so more than seven for each on average. The bound
    // is loose on purpose of the count only: extra steps do not break it.
    EXPECT_GT(steps, 3 * 7);
    EXPECT_EQ(summary.value("programmed", 0), 3);
    const json state = pager->state_when(
        [](const json& j) { return j.contains("programmed") && j["programmed"].size() >= 3; });
    ASSERT_EQ(state.at("programmed").size(), 3u) << state.dump();
    // The file's address 1 is 1000, and each pager adds 8. All three are multiples of 8, so the
    // frame in entry 0 stays 0 and the change shows in entries 28 to 31.
    const std::uint32_t expected[3] = {1000, 1008, 1016};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(address1(state.at("programmed").at(i).at("system_data")), expected[i]) << i;
}

// Without --advance every address of the file moves on by the step, with
// step 8 as with step 1: no two pagers of a batch share an address.
TEST_F(CommandLinePager, WithoutAdvanceEveryAddressAdvancesByTheStep) {
    for (const int step : {1, 8}) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Each step size gets a new pager and, below, a register file of its own; rows of the
        // first run would otherwise mix with those of the second.
        start_pager({"--batch", "--verified-batch"});
        const std::string site = path("step" + std::to_string(step) + ".db");
        e2e::CommandSetup setup;
        setup.dir = dir.path();
        setup.timeout = 170s;
        const e2e::CommandRun r =
            e2e::run_command({WIDEEDIT_PATH, "program", golden_wide, "--model", "100", "--count", "2",
                              "--step", std::to_string(step), "--port", pager->cradle(), "--register", site},
                             setup);
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        const e2e::CommandRun rows =
            e2e::run_command({WIDEEDIT_PATH, "register", "list", "--json", "--register", site});
        ASSERT_EQ(rows.status, 0) << rows.err;
        // Rows are placed by their batch number, which counts from 1, so the order in which the
        // register lists them does not matter. A number outside 1 to 2 makes at() throw.
        std::vector<json> pagers(2);
        for (const std::string& line : e2e::lines_of(rows.out)) {
            const json row = json::parse(line, nullptr, false);
            if (row.is_object() && row.value("event", "") == "row")
                pagers.at(row.value("batch_pager", 1) - 1) = row;
        }
        int addresses = 0;
        // A pager has six address slots. A cap code of 0 marks one that is not in use, and such a
        // slot has nothing to advance.
        for (int slot = 0; slot < 6; ++slot) {
            const json& first = pagers[0].at("addresses").at(slot);
            const json& second = pagers[1].at("addresses").at(slot);
            const auto code = first.value("cap_code", 0u);
            if (code == 0) continue;
            ++addresses;
            // Address 1 at 1000 becomes 1001 with step 1 and 1008 with step 8; the other addresses
            // in use move by the same amount.
            EXPECT_EQ(second.value("cap_code", 0u), code + step) << "address " << slot + 1;
            EXPECT_TRUE(first.value("advanced", false)) << "address " << slot + 1;
        }
        // Without this lower limit the loop could skip all the slots and the test would pass
        // having compared nothing.
        EXPECT_GE(addresses, 3) << rows.out;
    }
}

TEST_F(CommandLinePager, VerifyPassesThenNamesTheFieldChangedBehindIt) {
    start_pager({});
    // Programmed with --no-verify so that the verify command that follows makes the first
    // comparison.
    const e2e::CommandRun wide =
        run(WIDEEDIT_PATH, {"program", golden_wide, "--model", "100", "--no-verify"});
    ASSERT_EQ(wide.status, 0) << wide.err << wide.out;
    const e2e::CommandRun same = run(WIDEEDIT_PATH, {"verify", golden_wide, "--model", "100"});
    EXPECT_EQ(same.status, 0) << same.err << same.out;
    EXPECT_NE(same.out.find("Verify              Passed"), std::string::npos) << same.out;

    // The pager's memory changed behind the program's back: address 1 is another.
    json state = pager->state_when([](const json& j) { return j.contains("pager"); });
    // Entry 29 is shifted by 16, so its bit 0x40 is bit 22 of the packed number and bit 12 of the
    // cap code. Flipping it moves address 1 from 1000 to 5096 and touches no other entry.
    state["pager"]["system_data"][29] = state["pager"]["system_data"][29].get<int>() ^ 0x40;
    // The changed state is closed on disk by the end of this statement, before the next pager
    // starts from it.
    std::ofstream(path("changed.json")) << state.dump();
    start_pager({"--seed", path("changed.json")});
    const e2e::CommandRun differs = run(WIDEEDIT_PATH, {"verify", golden_wide, "--model", "100"});
    EXPECT_EQ(differs.status, 1) << differs.err << differs.out;
    // The field that differs is a result and goes to standard output; the line that explains
    // status 1 goes to standard error.
    EXPECT_NE(differs.out.find("Page 1, ADDRESS 1"), std::string::npos) << differs.out;
    EXPECT_NE(differs.err.find("differs from"), std::string::npos) << differs.err;
}

TEST_F(CommandLinePager, AlphaeditProgramsVerifiesAndReadsItsPager) {
    start_pager({}, "alpha", "101");
    // No --no-verify here, so the command checks its own work and must report that step as passed.
    const e2e::CommandRun programmed = run(ALPHAEDIT_PATH, {"program", golden_alpha, "--model", "101"});
    ASSERT_EQ(programmed.status, 0) << programmed.err << programmed.out;
    EXPECT_NE(programmed.out.find("Verify              Passed"), std::string::npos) << programmed.out;
    // The file's new write password now locks the pager; verify answers with it.
    const e2e::CommandRun verified = run(ALPHAEDIT_PATH, {"verify", golden_alpha, "--model", "101"});
    EXPECT_EQ(verified.status, 0) << verified.err << verified.out;
    // read has no configuration file from which it could take the password, so AB12 comes in
    // through the environment.
    const e2e::CommandRun read =
        run(ALPHAEDIT_PATH, {"read", "--model", "101", "-o", "back.cf8"}, {"PAGER_PASSWORD=AB12"});
    ASSERT_EQ(read.status, 0) << read.err;
    // The addresses, the options and the power-on message come back as the file gave them.
    const std::vector<std::string> sent = e2e::lines_of(e2e::read_file(golden_alpha));
    const std::vector<std::string> back = e2e::lines_of(e2e::read_file(path("back.cf8")));
    // The loop reads up to back[3], which needs four lines. Index 0, the first line of the file,
    // is left out of the comparison.
    ASSERT_GE(back.size(), 4u);
    for (std::size_t line = 1; line <= 3; ++line) EXPECT_EQ(back[line], sent[line]) << line;
}

TEST_F(CommandLinePager, EveryTroubleHasItsExitStatus) {
    struct Case {
        std::vector<std::string> pager;  // empty: no pager on the port at all
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
        const char* says;
    };
    // Rows with status 2 or 3 have no pager on the port. Had the program tried to open it first,
    // they would end in 4 like the first row, so they also prove that arguments and files are
    // checked before the port. The two --no-ack rows tie a command to its step: E to system data,
    // G to messages.
    const Case cases[] = {
        {{}, {"read"}, {}, 4, "cannot open the port"},
        {{"--silent-stx", "100000"}, {"read", "--wait", "2"}, {}, 5, "no pager answers"},
        {{"--password", "AB12"}, {"read"}, {"PAGER_PASSWORD=WXYZ"}, 6, "refused the password"},
        {{"--password", "AB12"}, {"read"}, {}, 6, "asks for its password"},
        {{"--verdict", "K"}, {"read"}, {}, 7, "locked"},
        {{"--no-ack", "E"}, {"program", golden_wide, "--no-verify"}, {}, 1, "failed at write system data"},
        {{}, {"program", golden_wide, "--count", "0"}, {}, 2, "--count"},
        {{}, {"program", golden_wide, "--step", "3"}, {}, 2, "--step"},
        {{}, {"program", golden_wide, "--advance", "3"}, {}, 2, "--advance"},
        {{}, {"read", "-o", "out.cf8"}, {}, 2, "must end in .cfw"},
        {{}, {"program", path("missing.cfw")}, {}, 3, "No such file"},
        {{}, {"verify", golden_alpha}, {}, 3, "not a wideedit configuration file"},
        {{}, {"program", golden_wide, "--model", "98"}, {}, 2, "not one of"},
        {{"--no-ack", "G"},
         {"program", golden_wide, "--no-verify"},
         {},
         1,
         "failed at write messages: the pager did not acknowledge the write messages command"},
        {{},
         {"program", golden_wide, "--count", "abc"},
         {},
         2,
         "--count: abc is not a whole number from 1 to 9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.says);
        // A pager left over from the row before must be removed, or run() would still find its
        // port and the case would test something else.
        if (c.pager.empty())
            pager.reset();
        else
            start_pager(c.pager);
        const e2e::CommandRun r = run(WIDEEDIT_PATH, c.args, c.env);
        EXPECT_EQ(r.status, c.status) << r.err << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(e2e::lines_of(r.err).size(), 1u) << "one line per problem: " << r.err;
    }
}

TEST_F(CommandLinePager, PasswordsComeFromAFileTheEnvironmentOrAQuestionAndStaySecret) {
    start_pager({"--password", "AB12"});
    // The newline is not part of the password: the pager accepts the file's text as AB12.
    std::ofstream(path("pw.txt")) << "AB12\n";
    const std::string trace = path("trace.txt");
    const e2e::CommandRun from_file =
        run(WIDEEDIT_PATH, {"read", "--password-file", "pw.txt", "--trace", trace});
    EXPECT_EQ(from_file.status, 0) << from_file.err;
    const e2e::CommandRun from_env = run(WIDEEDIT_PATH, {"read", "--json"}, {"PAGER_PASSWORD=AB12"});
    EXPECT_EQ(from_env.status, 0) << from_env.err;
    // Both outputs of both runs and the trace are searched, because the trace records the traffic
    // in which the password is sent.
    for (const std::string& text :
         {from_file.out, from_file.err, from_env.out, from_env.err, e2e::read_file(trace)})
        EXPECT_EQ(text.find("AB12"), std::string::npos) << text;
    // Shows that the trace did record bytes sent. An empty trace would also be free of the
    // password and prove nothing.
    EXPECT_NE(e2e::read_file(trace).find("->"), std::string::npos);

    // On a terminal the program asks, without echo.
    e2e::Launch launch;
    // Started in a terminal instead of through run(), since the question can be put only where
    // someone can answer it.
    launch.argv = {WIDEEDIT_PATH, "read", "--port", pager->cradle(), "--no-register", "-o", "asked.cfw"};
    launch.working_dir = dir.path();
    e2e::TmuxTerminal term(launch);
    ASSERT_TRUE(term.wait_for_text("Pager password:")) << term.dump();
    term.type("AB12");
    term.press(e2e::Key::Enter);
    ASSERT_TRUE(term.wait_for_exit(30s)) << term.dump();
    EXPECT_EQ(term.exit_status(), 0) << term.dump();
    EXPECT_FALSE(term.screen().contains("AB12")) << term.dump();
    // The saved file shows that the typed password reached the pager and was accepted, and that
    // the prompt was not merely passed over.
    EXPECT_TRUE(fs::exists(path("asked.cfw")));
}

TEST_F(CommandLinePager, SigtermWhileProgrammingGivesThePortBackAndSavesNothingHalfWay) {
    start_pager({});
    std::vector<std::string> argv = {WIDEEDIT_PATH,   "program",       golden_wide, "--port",
                                     pager->cradle(), "--no-register", "--model",   "100"};
    e2e::Launch launch;
    launch.argv = argv;
    launch.working_dir = dir.path();
    e2e::TmuxTerminal term(launch);
    // Waiting for this step makes sure that the signal arrives while pager 1 is being written and
    // not during start-up.
    ASSERT_TRUE(term.wait_for_text("System Data")) << term.dump();
    term.send_signal(SIGTERM);
    ASSERT_TRUE(term.wait_for_exit(10s)) << term.dump();
    // The shell's convention for a program ended by a signal: 128 + 15 = 143.
    EXPECT_EQ(term.exit_status(), 128 + SIGTERM) << term.dump();
    EXPECT_TRUE(term.screen().contains("Interrupted during pager 1: 0 of 1 programmed")) << term.dump();
    // The port is free again: a read gets through (the new write password
    // of the file went out before the signal).
    const e2e::CommandRun after =
        run(WIDEEDIT_PATH, {"read", "--model", "100", "-o", "after.cfw"}, {"PAGER_PASSWORD=AB12"});
    EXPECT_EQ(after.status, 0) << after.err;
}

// read, program and verify with --json: every object an event of the one
// schema, and the run's status in its one end object, failures included.
TEST_F(CommandLinePager, EveryPagerCommandFollowsTheEventSchema) {
    std::ofstream(path("changed.cfw"), std::ios::binary) << [] {
        // Both texts have 11 characters, so the layout is kept. If the first were missing from the
        // golden file, find would return npos and replace would throw, which fails the test at
        // once.
        std::string text = e2e::read_file(golden_wide);
        text.replace(text.find("Hello World"), 11, "Hello There");
        return text;
    }();
    struct Case {
        std::vector<std::string> pager;
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
    };
    // The last row ends in 1 because each row gets a fresh pager, which does not hold the file it
    // is verified against. The row with --no-ack also ends in 1, but there because programming
    // failed.
    const Case cases[] = {
        {{}, {"read", "--model", "100", "-o", "read.cfw"}, {}, 0},
        {{"--password", "AB12"}, {"read"}, {}, 6},
        {{}, {"program", golden_wide, "--model", "100"}, {}, 0},
        {{"--no-ack", "E"}, {"program", golden_wide, "--model", "100", "--no-verify"}, {}, 1},
        {{"--batch", "--verified-batch"}, {"program", golden_wide, "--model", "100", "--count", "2"}, {}, 0},
        {{}, {"verify", golden_wide, "--model", "100"}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + std::to_string(c.status));
        // An empty list of options still means a pager here, the default one, unlike in the table
        // of troubles above.
        start_pager(c.pager);
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        const e2e::CommandRun r = run(WIDEEDIT_PATH, args, c.env);
        EXPECT_EQ(r.status, c.status) << r.err << r.out;
        EXPECT_EQ(e2e::event_schema_problems(r.out, dir.path()), "");
    }
    // A pager that holds the file, then one field changed behind it.
    start_pager({});
    ASSERT_EQ(run(WIDEEDIT_PATH, {"program", golden_wide, "--model", "100", "--no-verify"}).status, 0);
    // The pager stays the same for both passes and only the file changes: the one it was
    // programmed with must match, the edited copy must not.
    for (const auto& [file, status] : {std::pair{golden_wide, 0}, std::pair{path("changed.cfw"), 1}}) {
        const e2e::CommandRun r = run(WIDEEDIT_PATH, {"verify", file, "--model", "100", "--json"});
        EXPECT_EQ(r.status, status) << r.err << r.out;
        EXPECT_EQ(e2e::event_schema_problems(r.out, dir.path()), "");
        // Compares two truths, so it fails both ways: when a difference produces no mismatch
        // event, and when a clean match produces one.
        EXPECT_EQ(r.out.find(R"("event":"mismatch")") != std::string::npos, status == 1) << r.out;
    }
}

// A password file that gives no password, or cannot be read, is refused
// before anything is sent to the pager: not one of its tries is spent.
TEST_F(CommandLinePager, APasswordThatCannotBeUsedIsRefusedBeforeTheHandshake) {
    start_pager({"--password", "AB12"});
    std::ofstream(path("empty.txt")) << "";
    std::ofstream(path("newline.txt")) << "\n";
    // Both line endings have to be stripped. A carriage return left over from a Windows file would
    // count as a password of one character.
    std::ofstream(path("crlf.txt")) << "\r\n";
    // Five characters, one more than the four a pager password can have; it must be refused, not
    // cut to fit.
    std::ofstream(path("long.txt")) << "ABCDE\n";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        const char* says;
    };
    // A variable that is set but empty counts as a password given and found empty. That differs
    // from no variable at all, where the program goes as far as the pager and ends in status 6.
    const Case cases[] = {
        {{"read", "--password-file", "empty.txt"}, {}, "the password is empty"},
        {{"read", "--password-file", "newline.txt"}, {}, "the password is empty"},
        {{"read", "--password-file", "crlf.txt"}, {}, "the password is empty"},
        {{"read", "--password-file", "long.txt"}, {}, "at most 4 characters"},
        {{"read", "--password-file", "missing.txt"}, {}, "missing.txt: No such file or directory"},
        {{"read"}, {"PAGER_PASSWORD="}, "PAGER_PASSWORD: the password is empty"},
        {{"verify", golden_wide, "--password-file", "newline.txt"}, {}, "the password is empty"},
        {{"program", golden_wide, "--group-password-file", "empty.txt"}, {}, "the password is empty"},
        {{"program", golden_wide, "--group-password-file", "missing.txt"}, {}, "No such file or directory"},
        {{"program", golden_wide, "--port", "x", "--group-password-file", "missing.txt"},
         {},
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.says);
        const std::string trace = path("trace.txt");
        // The trace is deleted before each case, so that lines from an earlier one cannot be taken
        // for its own.
        std::filesystem::remove(trace);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--trace", trace});
        const e2e::CommandRun r = run(WIDEEDIT_PATH, args, c.env);
        // Status 2 marks a problem with the input. A 6 would mean that the pager had been asked
        // and one of its tries was used up.
        EXPECT_EQ(r.status, 2) << r.err << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Pager in Cradle"), std::string::npos) << r.out;
        // In the trace an arrow to the right marks bytes sent, so its absence shows that not even
        // the handshake began.
        EXPECT_EQ(e2e::read_file(trace).find("  -> "), std::string::npos) << "a byte went to the pager";
    }
}

// Standard output that goes away (a pipe to head) never stops a pager
// half-way: the pager is finished, its register row closed, and the status
// and a line on standard error say what happened.
TEST_F(CommandLinePager, OutputGoingAwayFinishesThePagerAndClosesItsRow) {
    start_pager({});
    const std::string site = path("site.db");
    // head leaves after two lines, and later writes meet a pipe without a reader. PIPESTATUS[0] is
    // the status of the program itself, not of head, and it is echoed to standard error because
    // standard output has been given away.
    const std::string pipeline =
        "set -o pipefail; \"$@\" | head -n 2 >/dev/null; echo \"status ${PIPESTATUS[0]}\" >&2";
    e2e::CommandSetup setup;
    setup.dir = dir.path();
    setup.timeout = 170s;
    // After -c and its script, bash takes the next argument as $0. The word sh fills that place,
    // so that "$@" begins with the program's path.
    const e2e::CommandRun r =
        e2e::run_command({"/bin/bash", "-c", pipeline, "sh", WIDEEDIT_PATH, "program", golden_wide, "--model",
                          "100", "--json", "--port", pager->cradle(), "--register", site},
                         setup);
    // A program killed by the broken pipe would show 141, that is 128 + 13 for SIGPIPE. 11 shows
    // that it outlived the failed write and ended by its own choice.
    EXPECT_NE(r.err.find("status 11"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cannot write standard output: Broken pipe"), std::string::npos) << r.err;
    const json state = pager->state_when([](const json& j) { return j.contains("pager"); });
    // The cap code of the file is in the pager's memory, so the write went through although nobody
    // was reading the output any more.
    EXPECT_EQ(address1(state.at("pager").at("system_data")), 1000u) << state.dump();
    const e2e::CommandRun rows =
        e2e::run_command({WIDEEDIT_PATH, "register", "list", "--json", "--register", site});
    ASSERT_EQ(rows.status, 0) << rows.err;
    // The register is new, so its first line is the row of this run. "passed" shows that the row
    // was completed and not left open.
    const json row = json::parse(e2e::lines_of(rows.out).at(0), nullptr, false);
    EXPECT_EQ(row.value("result", ""), "passed") << rows.out;
}

// A backup is byte for byte what read writes of the same pager: the site's
// version text, not the version of the file being programmed.
TEST_F(CommandLinePager, ABackupIsWhatReadWritesOfThePager) {
    // Placed in the working directory, where the program looks for it. The 5.01 it begins with is
    // the version text expected in the file that read saves.
    std::ofstream(path("zendomar.sys"), std::ios::binary)
        << "5.01 82 79 83 73 86 82 69 80 85 83\r\n07 00 07 00 07 00 00 07 08 00 07 08 00 07 07 00 07 00 07 "
           "00 "
           "1\r\n";
    start_pager({});
    // The comparison file has to be read before programming, which replaces what the pager holds.
    ASSERT_EQ(run(WIDEEDIT_PATH, {"read", "--model", "100", "-o", "before.cfw"}).status, 0);
    std::filesystem::create_directory(path("backups"));
    const e2e::CommandRun r =
        run(WIDEEDIT_PATH, {"program", golden_wide, "--model", "100", "--backup", "backups"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::vector<fs::path> backups;
    for (const auto& entry : fs::directory_iterator(path("backups"))) backups.push_back(entry.path());
    // One pager programmed means one backup. The name is not fixed here, so the directory is
    // listed to find it.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(e2e::read_file(backups[0].string()), e2e::read_file(path("before.cfw")));
    // The two files could also agree on a wrong version. Starting with 5.01 proves that the text
    // came from the site's file.
    EXPECT_EQ(e2e::read_file(path("before.cfw")).rfind("5.01", 0), 0u);
}

// A pager that leaves command mode once it has been read is entered again,
// with its password, before the write that follows the backup.
TEST_F(CommandLinePager, TheWriteAfterABackupBeginsWithItsOwnEntry) {
    start_pager({"--password", "AB12", "--leave-after-read"});
    // The pager is locked from the start, so the same password is needed for the read behind the
    // backup and again for the second entry.
    std::ofstream(path("group.txt")) << "AB12\n";
    fs::create_directory(path("backups"));
    const e2e::CommandRun r = run(WIDEEDIT_PATH, {"program", golden_wide, "--model", "100", "--backup",
                                                  "backups", "--group-password-file", "group.txt"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const json state = pager->state_when([](const json& j) { return j.contains("received"); });
    std::vector<std::string> log;
    for (const json& line : state.at("received")) log.push_back(line.get<std::string>());
    // Finds the first log line at or after from that begins with start, and gives log.size() when
    // there is none.
    const auto at = [&log](const std::string& start, std::size_t from) {
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].rfind(start, 0) == 0) return i;
        return log.size();
    };
    // Each search begins where the one before ended. The log already holds an entry and an
    // accepted password from the backup read, and a search from the top would find those instead
    // of the second ones.
    const std::size_t left = at("command mode left", 0);
    const std::size_t entry = at("entry:", left);
    const std::size_t answered = at("password accepted", entry);
    const std::size_t written = at("command E", answered);
    EXPECT_LT(left, entry) << state.dump();
    EXPECT_LT(entry, answered) << state.dump();
    EXPECT_LT(answered, written) << state.dump();
    // The right order alone is not enough: the pager must not have noted any breach of its
    // protocol on the way.
    EXPECT_EQ(state.at("faults").size(), 0u) << state.dump();
}

// The hidden password question keeps echo off after Ctrl-Z and fg, when
// the shell has put echo back on the way.
TEST_F(CommandLinePager, TheHiddenQuestionStaysHiddenAfterStopAndContinue) {
    start_pager({"--password", "AB12"});
    e2e::Launch launch;
    // Ctrl-Z and fg need a shell with job control, hence -i. The other two options keep the user's
    // startup files from changing the prompt or the settings.
    launch.argv = {"/bin/bash", "--norc", "--noprofile", "-i"};
    launch.working_dir = dir.path();
    // A fixed prompt gives the test a known text to wait for before it types.
    launch.env = {{"PS1", "$ "}};
    e2e::TmuxTerminal term(launch);
    ASSERT_TRUE(term.wait_for_text("$")) << term.dump();
    term.type(std::string(WIDEEDIT_PATH) + " read --no-register -o asked.cfw --port " + pager->cradle());
    term.press(e2e::Key::Enter);
    ASSERT_TRUE(term.wait_for_text("Pager password:")) << term.dump();
    // Stops the program in the middle of the question. The shell then takes over the terminal with
    // its own settings, so the program has to turn echo off again when it continues.
    term.press_tmux_key("C-z");
    ASSERT_TRUE(term.wait_for_text("Stopped")) << term.dump();
    term.type("fg");
    term.press(e2e::Key::Enter);
    ASSERT_TRUE(term.wait_for_text("read --no-register")) << term.dump();
    term.type("AB12");
    term.press(e2e::Key::Enter);
    ASSERT_TRUE(term.wait_for_text("Saved asked.cfw", 30s)) << term.dump();
    EXPECT_FALSE(term.screen().contains("AB12")) << term.dump();
    // Echo is back for the shell once the question is answered.
    term.type("echo visible");
    ASSERT_TRUE(term.wait_for_text("echo visible")) << term.dump();
}

// Without --model the file is encoded for the pager in the cradle, as the
// model its handshake reports; a --model the pager contradicts is refused
// before anything is written.
TEST_F(CommandLinePager, TheFileIsEncodedForThePagerInTheCradle) {
    std::ofstream(path("zendomar.sys"), std::ios::binary)
        << "4.70 82 79 83 73 86 82 69 80 85 83\r\n07 00 07 00 07 00 00 07 08 00 07 08 00 07 07 00 07 00 07 "
           "00 "
           "1\r\n";
    // Programs a fresh pager and returns the system data it then holds. With a new pager for each
    // call, two equal results cannot come from bytes left by the call before.
    const auto system_data_after = [&](const char* family, const char* model, const char* program,
                                       const std::string& file, std::vector<std::string> extra, int status) {
        start_pager({}, family, model);
        std::vector<std::string> args = {"program", file, "--no-verify"};
        args.insert(args.end(), extra.begin(), extra.end());
        const e2e::CommandRun r = run(program, args);
        EXPECT_EQ(r.status, status) << r.err << r.out;
        return pager->state_when([](const json& j) { return j.contains("pager"); })
            .at("pager")
            .at("system_data");
    };
    struct Case {
        const char* family;
        const char* model;  // the pager in the cradle
        const char* program;
        // A reference, so the table may name only strings that outlive it, such as the two at the
        // top of the file.
        const std::string& file;
        std::vector<std::string> extra;
        const char* same_as;  // the --model whose bytes it must hold
    };
    // The third row gives --model 103 to a pager started as model 100 and expects success. So a
    // different number is not refused as such; the test below shows 97 being refused by the same
    // kind of pager.
    const Case cases[] = {
        {"wide", "100", WIDEEDIT_PATH, golden_wide, {}, "100"},
        {"wide", "97", WIDEEDIT_PATH, golden_wide, {}, "97"},
        {"wide", "100", WIDEEDIT_PATH, golden_wide, {"--model", "103"}, "103"},
    };
    std::vector<json> wanted;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.model);
        // First the bytes with the model spelled out, then the same pager and file with the row's
        // own options. In the first two rows these are empty, so the model has to come from the
        // handshake.
        wanted.push_back(system_data_after(c.family, c.model, c.program, c.file, {"--model", c.same_as}, 0));
        EXPECT_EQ(system_data_after(c.family, c.model, c.program, c.file, c.extra, 0), wanted.back());
    }
    // The wide-area alert codes differ between the models: the cases above
    // would pass for a file encoded the same way for both.
    EXPECT_NE(wanted[0], wanted[1]);
}

// A --model the pager contradicts is refused before anything is written;
// without --model the pager is programmed, verified and read as its model.
TEST_F(CommandLinePager, AModelThePagerContradictsIsRefused) {
    start_pager({}, "wide", "100");
    const e2e::CommandRun refused = run(WIDEEDIT_PATH, {"program", golden_wide, "--model", "97"});
    // Status 10 is kept for this conflict, so a script can tell a wrong pager in the cradle from a
    // wrong command line, which is 2.
    EXPECT_EQ(refused.status, 10) << refused.err;
    EXPECT_NE(refused.err.find("the pager in the cradle is model 100, not model 97"), std::string::npos)
        << refused.err;
    // This text names the step that writes system data; its absence shows that the run stopped
    // before it.
    EXPECT_EQ(refused.out.find("System Data"), std::string::npos) << refused.out;
    const json after = json::parse(e2e::read_file(path("pager-state.json")), nullptr, false);
    // A state that has no list of programmed pagers counts as an empty one, so either form means
    // that nothing was written.
    EXPECT_TRUE(after.value("programmed", json::array()).empty()) << after.dump();
    EXPECT_EQ(run(WIDEEDIT_PATH, {"verify", golden_wide, "--model", "97"}).status, 10);
    EXPECT_EQ(run(WIDEEDIT_PATH, {"read", "--model", "97"}).status, 10);

    // Programmed and verified without --model, the pager holds the file.
    ASSERT_EQ(run(WIDEEDIT_PATH, {"program", golden_wide}).status, 0);
    // No --model and no password is given: the model comes from the handshake, and the password
    // that now locks the pager is the one in the file.
    const e2e::CommandRun verified = run(WIDEEDIT_PATH, {"verify", golden_wide});
    EXPECT_EQ(verified.status, 0) << verified.err << verified.out;
    // read is given no file that holds the new password, so it gets it from the environment.
    const e2e::CommandRun read = run(WIDEEDIT_PATH, {"read", "-o", "back.cfw"}, {"PAGER_PASSWORD=AB12"});
    ASSERT_EQ(read.status, 0) << read.err;
    const e2e::CommandRun shown = run(WIDEEDIT_PATH, {"show", "back.cfw", "--model", "100"});
    const e2e::CommandRun file = run(WIDEEDIT_PATH, {"show", golden_wide, "--model", "100"});
    EXPECT_EQ(shown.out, file.out);
}

}  // namespace
