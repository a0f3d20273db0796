// program --orders FILE --check in both programs: every problem of the order
// on a line (or as an event) of its own, and no port opened.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/scratch_dir.h"
#include "command_line.h"
#include "e2e_support.h"
#include "event_schema.h"

#include <sys/stat.h>

namespace {

struct Program {
    const char* path;
    const char* golden;
};

const Program programs[] = {{WIDEEDIT_PATH, "sample.cfw"}, {ALPHAEDIT_PATH, "sample.cf8"}};

class OrderCheck : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.ok()); }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The port named cannot be opened: a check that touched it would fail so.
    e2e::CommandRun check(const Program& p, const std::string& order, std::vector<std::string> more = {}) {
        std::vector<std::string> argv = {p.path,
                                         "program",
                                         std::string(GOLDEN_DIR) + "/" + p.golden,
                                         "--orders",
                                         order,
                                         "--check",
                                         "--port",
                                         dir.path() + "/no-such-port"};
        argv.insert(argv.end(), more.begin(), more.end());
        return e2e::run_command(argv);
    }
    test_support::ScratchDir dir{"order_check"};
};

TEST_F(OrderCheck, PassesAGoodOrderWithoutAPort) {
    const std::string order =
        write("good.csv", "reference,address1,address2,subaddress3,power_on,message1\r\n"
                          "ACME-1,1008,5000,B,ACME CORP,\r\n"
                          "ACME-2,1016,5000,B,ACME CORP,Call the desk\r\n");
    for (const Program& p : programs) {
        const e2e::CommandRun run = check(p, order);
        EXPECT_EQ(run.status, 0) << p.path << run.err;
        EXPECT_NE(run.out.find("good.csv: 2 row(s), no problem"), std::string::npos) << run.out;
        const e2e::CommandRun example = check(p, EXAMPLE_ORDER);
        EXPECT_EQ(example.status, 0) << example.out << example.err;
    }
}

TEST_F(OrderCheck, ListsEveryProblemWithItsRowAndColumn) {
    const std::string order = write("bad.csv", "reference,address1,subaddress4,message2\r\n"
                                               "A,1008,,\r\n"
                                               "B,1008,E,\r\n"
                                               "A,2018536,,much too long a message\r\n");
    for (const Program& p : programs) {
        const e2e::CommandRun run = check(p, order);
        EXPECT_EQ(run.status, 3) << p.path;
        EXPECT_EQ(run.out,
                  order + ": row 3, subaddress4: \"E\" is not a subaddress (A, B, C or D)\n" + order +
                      ": row 3, address1: 1008 is row 2's address1 too\n" + order +
                      ": row 4, address1: 2018536 is one of the pager's test codes (2018536 to 2018543)\n" +
                      order + ": row 4, message2: longer than 16 characters\n" + order +
                      ": row 4, reference: A is row 2's too\n");
        EXPECT_NE(run.err.find("5 problem(s) in " + order + "; no pager was programmed"), std::string::npos);

        const e2e::CommandRun json = check(p, order, {"--json"});
        EXPECT_EQ(json.status, 3);
        EXPECT_EQ(e2e::event_schema_problems(json.out, dir.path()), "");
        std::istringstream lines(json.out);
        std::vector<nlohmann::json> problems;
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json event = nlohmann::json::parse(line);
            if (event["event"] == "order_problem") problems.push_back(event);
        }
        ASSERT_EQ(problems.size(), 5u);
        EXPECT_EQ(problems[0]["row"], 3);
        EXPECT_EQ(problems[0]["column"], "subaddress4");
    }
}

TEST_F(OrderCheck, ReportsEachRowsVerdict) {
    const std::string order = write("order.csv", "reference,address1,power_on\r\n"
                                                 "\"ACME, West\",1008,\r\n"
                                                 "ACME-2,1016,\"Caf\xC3\xA9\"\r\n");
    const std::string report = dir.path() + "/report.csv";
    const e2e::CommandRun run = check(programs[0], order, {"--report", report});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(
        e2e::read_file(report),
        "reference,row,result,address1,address2,address3,address4,address5,address6,time,cradle,workstation,"
        "register_row,detail\r\n"
        "\"ACME, West\",2,checked,1008,2000000,16,123456,,999992,,,,,\r\n"
        "ACME-2,3,problem,1016,2000000,16,123456,,999992,,,,,\"power_on: character 4 is one the pager "
        "cannot show (letters, digits, blanks and punctuation only)\"\r\n");
    EXPECT_EQ(check(programs[0], order, {"--report", order}).status, 2);
}

TEST_F(OrderCheck, RefusesAFileThatIsNoOrder) {
    const std::string fifo = dir.path() + "/order.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {fifo, "not a regular file"},
        {write("pins.csv", "reference,address1,password\r\nA,1008,1234\r\n"),
         "passwords never come from an order file"},
        {write("quotes.csv", "reference,address1\r\n\"A\"B,1008\r\n"), "row 2: a quote out of place"},
        {write("latin1.jsonl", "{\"reference\":\"Caf\xE9\"}\n"), "not UTF-8 text"},
    };
    for (const auto& c : cases) {
        const e2e::CommandRun run = check(programs[0], c.path);
        EXPECT_EQ(run.status, 3) << c.path;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
