// program --orders FILE on the virtual pager: each pager gets its own row,
// the register and the report say which, and the same order run again
// programs only the rows not yet done.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "e2e_support.h"
#include "event_schema.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Runs wideedit's program command with order files against a virtual pager in batch mode, then
// checks the outcome in the report, in the register and in the memories the virtual pager kept.
// The fixture's scratch folder holds the order, the report and the register for a whole test, so a
// later run knows what earlier ones did, even after start_pager() has put in a new pager.
// start_pager() must come before program(), which takes the port from it.
const std::string golden_wide = std::string(GOLDEN_DIR) + "/sample.cfw";

// Bits 13 to 31 of the big-endian word in bytes 28 to 31 give a multiple of 8, and the low nibble
// of byte 0 is added to it. For address 1008, bytes 00 0F C0 00 make 0xFC000; shifted right by 10
// that is 0x3F0, which is 1008, and a nibble of 0 leaves it so.
std::uint32_t address1(const json& system) {
    const auto b = [&](int i) { return static_cast<std::uint32_t>(system.at(i).get<int>()); };
    const std::uint32_t c = (b(28) << 24) | (b(29) << 16) | (b(30) << 8) | b(31);
    return ((c >> 10) & 0xFFFFFFF8u) + (b(0) & 0x0F);
}

// What a pager the virtual pager kept holds: address 1 and the power-on text.
std::string held(const json& pager) {
    return std::to_string(address1(pager.at("system_data"))) + " " +
           pager.at("messages").at(0).at("text").get<std::string>();
}

class OrderRun : public ::testing::Test {
protected:
    void start_pager(std::vector<std::string> options = {}) {
        // The old pager goes first, since the new one works in the same scratch folder.
        pager.reset();
        std::vector<std::string> all = {"--family", "wide", "--model", "100", "--batch", "--verified-batch"};
        all.insert(all.end(), options.begin(), options.end());
        pager = std::make_unique<e2e::VirtualPager>(PAGERSIM_PATH, dir.path(), all);
        ASSERT_TRUE(pager->ready());
    }
    void write_order(const std::string& text) { std::ofstream(path("order.csv"), std::ios::binary) << text; }
    // The register is added to each command here, so programming, listing and export work on one
    // file.
    e2e::CommandRun run(std::vector<std::string> args) {
        std::vector<std::string> argv = {WIDEEDIT_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--register", path("pagers.db")});
        e2e::CommandSetup setup;
        setup.dir = dir.path();
        setup.timeout = 170s;
        return e2e::run_command(argv, setup);
    }
    e2e::CommandRun program(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"program",    golden_wide, "--orders", "order.csv", "--report",
                                         "report.csv", "--model",   "100",      "--port",    pager->cradle()};
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    }
    // Waits for at least count kept pagers but returns all that are there, so one programmed too
    // often also shows in the comparison. A state without the list gives an empty result.
    std::vector<std::string> programmed_pagers(std::size_t count) const {
        const json state = pager->state_when(
            [count](const json& j) { return j.contains("programmed") && j["programmed"].size() >= count; });
        std::vector<std::string> pagers;
        for (const json& p : state.value("programmed", json::array())) pagers.push_back(held(p));
        return pagers;
    }
    // Reference and result of each row of the report.
    std::vector<std::string> report_results() const {
        // The first and third fields are found by counting commas, with no regard for quotes, so
        // references in these tests must hold no comma. The header line stays in, which is why
        // each expected list begins with "reference result".
        std::vector<std::string> results;
        for (const std::string& line : e2e::lines_of(e2e::read_file(path("report.csv")))) {
            const std::size_t first = line.find(',');
            const std::size_t third = line.find(',', line.find(',', first + 1) + 1);
            results.push_back(
                line.substr(0, first) + " " +
                line.substr(line.find(',', first + 1) + 1, third - line.find(',', first + 1) - 1));
        }
        return results;
    }
    std::string path(const std::string& name) const { return dir.path() + "/" + name; }

    e2e::ScratchDir dir{"order_run"};
    std::unique_ptr<e2e::VirtualPager> pager;
};

TEST_F(OrderRun, EachPagerGetsItsRowOnceAndAChangedRowWaitsForRedo) {
    start_pager();
    write_order("reference,address1,power_on\r\nACME-1,1008,ACME ONE\r\nACME-2,1016,ACME TWO\r\n");
    const e2e::CommandRun first = program();
    ASSERT_EQ(first.status, 0) << first.err << first.out;
    EXPECT_EQ(report_results(),
              (std::vector<std::string>{"reference result", "ACME-1 passed", "ACME-2 passed"}));

    // Run again with a row edited and one added: only the new row is programmed.
    write_order("reference,address1,power_on\r\nACME-1,1008,ACME ONE\r\nACME-2,1016,ACME "
                "2\r\nACME-3,1024,ACME THREE\r\n");
    const e2e::CommandRun second = program();
    // A changed row is left alone and makes the status 1, though ACME-3 went through. Rows are
    // counted from the header, so ACME-2 is row 3 of the order but row 2 of the register.
    EXPECT_EQ(second.status, 1) << second.err << second.out;
    EXPECT_NE(second.out.find("Row 3 (ACME-2): changed (the row changed since register row 2 was programmed; "
                              "--redo ACME-2 programs it again)"),
              std::string::npos)
        << second.out;
    EXPECT_EQ(report_results(), (std::vector<std::string>{"reference result", "ACME-1 done before",
                                                          "ACME-2 changed", "ACME-3 passed"}));

    const e2e::CommandRun redo = program({"--redo", "ACME-2", "--json"});
    EXPECT_EQ(redo.status, 0) << redo.err << redo.out;
    EXPECT_EQ(e2e::event_schema_problems(redo.out, dir.path()), "");
    // Register row 4 follows the three programmings so far: ACME-1, ACME-2 and ACME-3. The event
    // is compared as text, so key order and spacing count.
    EXPECT_NE(redo.out.find("{\"detail\":\"\",\"event\":\"order_row_done\",\"reference\":\"ACME-2\","
                            "\"register_row\":4,\"result\":\"passed\",\"row\":3}"),
              std::string::npos)
        << redo.out;
    EXPECT_EQ(report_results(), (std::vector<std::string>{"reference result", "ACME-1 done before",
                                                          "ACME-2 passed", "ACME-3 done before"}));
    // Three runs made four programmings: rows done before add none, and 1016 comes twice, with the
    // old text and the new. Texts are padded to 16 characters.
    EXPECT_EQ(programmed_pagers(4),
              (std::vector<std::string>{"1008 ACME ONE        ", "1016 ACME TWO        ",
                                        "1024 ACME THREE      ", "1016 ACME 2          "}));

    // The register finds each pager by its reference.
    const e2e::CommandRun listed = run({"register", "list", "--reference", "ACME-2", "--json"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::vector<json> rows;
    for (const std::string& line : e2e::lines_of(listed.out))
        if (json::parse(line).value("event", "") == "row") rows.push_back(json::parse(line));
    // The redo adds a register row and keeps the first one, so both carry the reference.
    ASSERT_EQ(rows.size(), 2u) << listed.out;
    EXPECT_NE(rows[0].value("released_time", ""), "") << "the first programming gave its codes back";
    EXPECT_EQ(rows[1].value("result", ""), "passed");
    EXPECT_EQ(rows[1].value("reference", ""), "ACME-2");
    const e2e::CommandRun exported = run({"register", "export", "--reference", "ACME-2", "-o", "acme2.cfw"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(e2e::read_file(path("acme2.cfw")).find("ACME 2          "), std::string::npos);
}

TEST_F(OrderRun, TheExampleOrderProgramsItsFourPagers) {
    start_pager();
    // The variable hides the method of the same name from its own initialiser on, hence this->.
    const e2e::CommandRun run = this->run(
        {"program", golden_wide, "--orders", EXAMPLE_ORDER, "--model", "100", "--port", pager->cradle()});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_EQ(programmed_pagers(4),
              (std::vector<std::string>{"1000008 ACME CORP       ", "1000016 ACME CORP       ",
                                        "1000024 ACME CORP       ", "1000032 ACME CORP, WEST "}));
}

TEST_F(OrderRun, AFailedRowIsTheOneARunProgramsAgain) {
    start_pager({"--store-wrong", "80"});
    write_order("reference,address1,message1\r\nACME-1,1008,Call the desk\r\n");
    const e2e::CommandRun failed = program();
    EXPECT_EQ(failed.status, 1) << failed.err << failed.out;
    EXPECT_EQ(report_results(), (std::vector<std::string>{"reference result", "ACME-1 failed"}));

    // The register stays in the scratch folder while the pager is replaced. A failed row does not
    // count as done, so ACME-1 is programmed again without --redo.
    start_pager();
    write_order("reference,address1,message1\r\nACME-1,1008,Call the desk\r\nACME-2,1016,\r\n");
    const e2e::CommandRun again = program();
    EXPECT_EQ(again.status, 0) << again.err << again.out;
    EXPECT_EQ(report_results(),
              (std::vector<std::string>{"reference result", "ACME-1 passed", "ACME-2 passed"}));
}

}  // namespace
