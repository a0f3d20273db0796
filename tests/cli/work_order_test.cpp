// Work order files: the reader, each cell's rules, the codes between rows,
// and a row applied over its base configuration.
#include "cli/work_order.h"

#include "../register/backends.h"
#include "../support/scratch_dir.h"
#include "cli/config_io.h"
#include "cli/order_file.h"
#include "cli/order_rows.h"
#include "image/addresses.h"
#include "image/family.h"
#include "image/pager_image.h"
#include "register/register.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

// The fixtures below use this saved configuration as the base that order rows are applied over.
// Some expected results depend on its contents: its address 1 is 1000, which is why a row that
// leaves address 1 empty clashes with another row that gives 1000.
const std::string sample = std::string(GOLDEN_DIR) + "/sample.cfw";

// Binary mode keeps line ends and bytes that are not UTF-8 exactly as given. The temporary stream
// closes at the end of the statement, so the text is on disk before the caller hands the path to a
// reader.
void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs one row through the CSV reader and then the cell rules, and drops the converted row. The
// header is row 1, so problems come back with row 2. It uses EXPECT because gtest's ASSERT macros
// need a function returning void.
std::vector<OrderProblem> problems_of(const std::string& header, const std::string& row) {
    const OrderFile file = parse_order_csv(header + "\r\n" + row + "\r\n");
    EXPECT_EQ(file.problem, "");
    std::vector<OrderProblem> problems;
    // A refused file has no rows, so indexing it would be undefined. The EXPECT above has already
    // recorded the failure by then.
    if (!file.rows.empty()) order_row(file.rows[0], problems);
    return problems;
}

TEST(OrderFile, ReadsQuotedCellsAsTheyAre) {
    // The text opens with a UTF-8 byte order mark, which must be dropped for the first header cell
    // to match. It also mixes line ends, holds a blank line that gives no row, and ends without a
    // line break after its last row.
    const OrderFile file = parse_order_csv("\xEF\xBB\xBF"
                                           "reference,power_on,address1\r\n"
                                           "\"A-1, west\",\"  ACME \"\"CORP\"\"\",1000\r\n"
                                           "\n"
                                           "B-2,,2000");
    ASSERT_EQ(file.problem, "");
    ASSERT_EQ(file.rows.size(), 2u);
    EXPECT_EQ(file.rows[0].row, 2);
    EXPECT_EQ(file.rows[0][OrderColumn::reference], "A-1, west");
    EXPECT_EQ(file.rows[0][OrderColumn::power_on], "  ACME \"CORP\"");
    EXPECT_EQ(file.rows[1][OrderColumn::reference], "B-2");
    EXPECT_EQ(file.rows[1][OrderColumn::power_on], "");
    EXPECT_EQ(file.rows[1][OrderColumn::address1], "2000");
    // A column the header does not have reads the same as an empty cell, so later steps need not
    // tell the two apart.
    EXPECT_EQ(file.rows[1][OrderColumn::message3], "");
}

TEST(OrderFile, RefusesMalformedFilesWithTheirRow) {
    std::string wide_header = "reference";
    // Gives 10001 columns. The name also repeats, but the expected problem is the width, so the
    // width has to be checked before duplicates.
    for (int i = 0; i < 10000; ++i) wide_header += ",address1";
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {"", "empty"},
        {"address1\r\n1000\r\n", "no reference column"},
        {"reference,adress1\r\nA,1000\r\n", "row 1, column 2: \"adress1\" is not an order column"},
        {"reference,password\r\nA,1234\r\n", "passwords never come from an order file"},
        {"reference,address1,address1\r\nA,1,2\r\n", "address1 is there twice"},
        {wide_header + "\r\nA\r\n", "more columns than an order has"},
        {"reference,address1\r\nA,1000\r\nB\r\n", "row 3 has 1 cells; the header has 2"},
        {"reference,address1\r\nA,1000,5,6\r\n", "row 2 has 4 cells"},
        {"reference\r\nA\"B\r\n", "row 2: a quote out of place"},
        {"reference\r\n\"never closed\r\nB\r\n", "a quoted cell never closed"},
        {"reference,power_on\r\nA," + std::string(300, 'x') + "\r\n",
         "power_on: the cell is longer than 256"},
    };
    for (const auto& c : cases) {
        const OrderFile file = parse_order_csv(c.text);
        // Each case gives only part of the message, so the wording around it may change. The input
        // is cut to 60 characters because the wide header alone is about 90000.
        EXPECT_NE(file.problem.find(c.problem), std::string::npos)
            << c.text.substr(0, 60) << " -> " << file.problem;
        // One bad row refuses the whole file: in the case with row 3 too short, the well-formed
        // row 2 is not returned either.
        EXPECT_TRUE(file.rows.empty());
    }
}

TEST(OrderFile, ReadsJsonLines) {
    // Whole numbers and strings both end up as cell text, so 1000 and "2000" are treated alike,
    // and a null is accepted for a column.
    const OrderFile file = parse_order_json_lines(
        "{\"reference\":\"A\",\"address1\":1000,\"message2\":\"Call home\",\"file\":null}\r\n"
        "\n"
        "{\"reference\":\"B\",\"address1\":\"2000\"}\n");
    ASSERT_EQ(file.problem, "");
    ASSERT_EQ(file.rows.size(), 2u);
    EXPECT_EQ(file.rows[0][OrderColumn::address1], "1000");
    EXPECT_EQ(file.rows[0][OrderColumn::message2], "Call home");
    // There is no header here, so the first line is row 1. The blank line still counts, which
    // makes the second object row 3.
    EXPECT_EQ(file.rows[1].row, 3);
    // The 20000 open brackets must be stopped by the length limit, not by the JSON parser, as the
    // expected text shows.
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {"{\"reference\":\"A\"}\n[1,2]\n", "row 2: not a JSON object"},
        {"{\"reference\":\"A\"\n", "row 1: not JSON"},
        {"{\"reference\":\"A\",\"pin\":1}\n", "\"pin\" is not an order column"},
        {"{\"reference\":\"A\",\"address1\":1.5}\n", "address1: a string, a whole number or null"},
        {std::string(20000, '['), "longer than"},
        {"\n\n", "no row"},
    };
    for (const auto& c : cases)
        EXPECT_NE(parse_order_json_lines(c.text).problem.find(c.problem), std::string::npos)
            << c.text.substr(0, 40);
}

TEST(OrderFile, OpensOnlyWholeRegularTextFiles) {
    test_support::ScratchDir dir("orders");
    ASSERT_TRUE(dir.ok());
    const std::string fifo = dir.path() + "/fifo.csv";
    // Nothing ever writes to this pipe. A plain blocking open for reading would wait forever, so
    // the reader has to find out the kind of file without waiting on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_NE(read_order_file(fifo).problem.find("not a regular file"), std::string::npos);
    EXPECT_NE(read_order_file(dir.path()).problem.find("not a regular file"), std::string::npos);
    EXPECT_NE(read_order_file(dir.path() + "/missing.csv").problem.find("No such file"), std::string::npos);

    const std::string huge = dir.path() + "/huge.csv";
    write_file(huge, "reference\r\n");
    // Extends the file to one byte over the limit without writing 64 MiB of text.
    std::filesystem::resize_file(huge, order_file_limit + 1);
    EXPECT_NE(read_order_file(huge).problem.find("larger than 64 MiB"), std::string::npos);

    const std::string latin1 = dir.path() + "/latin1.csv";
    write_file(latin1, "reference,power_on\r\nA,Caf\xE9\r\n");
    const OrderFile refused = read_order_file(latin1);
    // The byte position counts from 1: the header line with its line end takes 20 bytes, "A,Caf"
    // takes bytes 21 to 25, and the stray byte is number 26.
    EXPECT_NE(refused.problem.find("latin1.csv: not UTF-8 text (byte 26)"), std::string::npos)
        << refused.problem;

    // The upper-case extension must still choose the JSON reader. Read as CSV, this single line
    // would be the header and give no row.
    const std::string jsonl = dir.path() + "/order.JSONL";
    write_file(jsonl, "{\"reference\":\"A\"}\n");
    EXPECT_EQ(read_order_file(jsonl).rows.size(), 1u);
}

TEST(OrderRows, EachCellKeepsTheEditorsRules) {
    // Each case breaks one rule and must give exactly one problem. Many sit just past a limit: 65
    // characters of reference, 17 of power-on text, 2097152 for an address, and both ends of the
    // test codes. Positions within a message count characters, not bytes, from 1.
    const struct {
        std::string header;
        std::string row;
        std::string column;
        std::string problem;
    } cases[] = {
        {"reference,address1", ",1000", "reference", "empty"},
        {"reference", std::string(65, 'r'), "reference", "longer than 64"},
        {"reference", "\"A\nB\"", "reference", "control character"},
        {"reference,address1", "A,0", "address1", "cannot be cleared"},
        {"reference,address1", "A,7", "address1", "out of range"},
        {"reference,address2", "A,2097152", "address2", "out of range"},
        {"reference,address3", "A,2018536", "address3", "test codes"},
        {"reference,address6", "A,2018543", "address6", "test codes"},
        {"reference,address1", "A,12a4", "address1", "not a cap code"},
        {"reference,address1", "A,00001000", "address1", "not a cap code"},
        {"reference,address1", "A, 1000", "address1", "not a cap code"},
        {"reference,subaddress3", "A,E", "subaddress3", "not a subaddress"},
        {"reference,subaddress5", "A,AB", "subaddress5", "not a subaddress"},
        {"reference,power_on", "A,ACME CORPORATIONS", "power_on", "longer than 16"},
        {"reference,message1", "A,Caf\xC3\xA9", "message1", "character 4 is one the pager cannot show"},
        {"reference,message10", "A,\"two\nlines\"", "message10", "character 4"},
        {"reference,message4", "A,tab\there", "message4", "cannot show"},
    };
    for (const auto& c : cases) {
        const std::vector<OrderProblem> problems = problems_of(c.header, c.row);
        ASSERT_EQ(problems.size(), 1u) << c.row;
        EXPECT_EQ(problems[0].column, c.column) << c.row;
        EXPECT_EQ(problems[0].row, 2);
        EXPECT_NE(problems[0].text.find(c.problem), std::string::npos) << c.row << " -> " << problems[0].text;
    }
    // What the fields accept, at their limits.
    EXPECT_TRUE(problems_of("reference,address1,address2,subaddress4,power_on,message9",
                            std::string(64, 'r') + ",8,0,d,\"~ 16 characters!\",\" \"")
                    .empty());
    // The first letter takes two bytes, so this reference is 64 characters but 65 bytes: the limit
    // counts characters. 2018535 is the last code before the test codes.
    EXPECT_TRUE(
        problems_of("reference,address1,address2", "\xC3\x9C" + std::string(63, 'r') + ",2097151,2018535")
            .empty());
}

TEST(OrderRows, OwnCodesAndReferencesAreNotShared) {
    // The rows and their codes are filled in by hand, so the rules between rows are tested without
    // a file or a base configuration.
    std::vector<OrderRow> rows(4);
    std::vector<RowCodes> codes(4);
    const char* references[] = {"A", "B", "A", "D"};
    const std::array<std::uint32_t, 6> held[] = {
        {1000, 5000, 0, 0, 0, 0},     // 5000 a group code every row shares
        {1008, 5000, 1016, 0, 0, 0},  // 1016 is row 4's own
        {1000, 5000, 0, 0, 0, 0},     // row 2's own code again
        {1016, 5000, 0, 0, 0, 1016},  // its own twice is its affair
    };
    for (int i = 0; i < 4; ++i) {
        rows[i].row = i + 2;
        rows[i].reference = references[i];
        codes[i] = {i + 2, held[i]};
    }
    const std::vector<OrderProblem> problems = problems_between(rows, codes);
    ASSERT_EQ(problems.size(), 3u);
    // A row is reported for using another row's address 1 even when that row comes later. When two
    // rows have the same address 1, or the same reference, only the later one is reported. The
    // zeros the rows have in common give no problem.
    EXPECT_EQ(problem_line(problems[0]), "row 3, address3: 1016 is row 5's own code (its address1)");
    EXPECT_EQ(problem_line(problems[1]), "row 4, reference: A is row 2's too");
    EXPECT_EQ(problem_line(problems[2]), "row 4, address1: 1000 is row 2's address1 too");
}

class OrderOverBase : public ::testing::Test {
protected:
    void SetUp() override {
        // The selected model and the pager image live outside the fixture, so the model is set
        // again before each test.
        ASSERT_EQ(select_model(0), "");
        ASSERT_TRUE(dir.ok());
    }
    // Writes a file into the scratch directory and returns its full path, ready for the checker or
    // for a row's file cell.
    std::string order(const std::string& name, const std::string& text) {
        const std::string path = dir.path() + "/" + name;
        write_file(path, text);
        return path;
    }
    test_support::ScratchDir dir{"orders"};
};

TEST_F(OrderOverBase, ARowChangesOnlyWhatItGives) {
    ASSERT_EQ(load_config_file(sample), "");
    // A copy taken after the load and before the row is applied, since applying the row changes
    // the global image in place.
    const PagerImage base = pager_image;
    const std::uint32_t base_address2 = radrs2();
    const int base_subaddress4 = rma4();

    std::vector<OrderProblem> problems;
    OrderCells cells;
    // Cells not set here stay empty, which means "keep the base's value".
    cells.row = 2;
    cells[OrderColumn::reference] = "R";
    cells[OrderColumn::address1] = "1234567";
    cells[OrderColumn::address3] = "16387";
    cells[OrderColumn::subaddress3] = "C";
    cells[OrderColumn::power_on] = "ACME CORP";
    cells[OrderColumn::message10] = "Call the desk";
    const OrderRow row = order_row(cells, problems);
    ASSERT_TRUE(problems.empty());
    apply_order_row(row);

    EXPECT_EQ(radrs1(), 1234567u);
    EXPECT_EQ(radrs3(), 16387u);
    // Subaddresses count from A as 0, so C is 2 above the family's base value.
    EXPECT_EQ(rma3() - this_family().subaddress_base, 2);
    EXPECT_EQ(rma4(), base_subaddress4);
    EXPECT_EQ(std::string(pwr01.data()), "ACME CORP       ");
    // This copy is read by length, not as a terminated string. Nine letters and seven blanks fill
    // its 16 places.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stp01.data()), 16), "ACME CORP       ");
    EXPECT_EQ(std::string(tei019.data()), "Call the desk   ");
    EXPECT_EQ(func010[15], ' ');
    EXPECT_EQ(tei01, base.tei01);
    EXPECT_EQ(func01, base.func01);
    // Addresses 2 to 6 share one frame: the row's address 3 sets it.
    EXPECT_EQ(radrs2() & ~7u, base_address2 & ~7u);
    // The frame is the low three bits of an address: 16387 is 2048 * 8 + 3, so address 2 ends in 3
    // while its upper bits stay the base's.
    EXPECT_EQ(radrs2() & 7u, 16387u & 7u);
}

TEST_F(OrderOverBase, TheCheckFindsEveryProblemOfEveryRow) {
    const std::string other_base = order("other.cfw", "not a configuration");
    const std::string path = order("order.csv", "reference,file,address1,message1\r\n"
                                                "A,,1000,Hello\r\n"
                                                "B,,1000,Caf\xC3\xA9\r\n"
                                                "C,,2018540,\r\n"
                                                "A,,1016,\r\n"
                                                "E," +
                                                    other_base +
                                                    ",1024,\r\n"
                                                    "F,,,\r\n");
    // The sample serves rows with an empty file cell; row 6 names its own file instead.
    OrderBases bases(sample);
    const CheckedOrder checked = check_order(path, bases);
    ASSERT_EQ(checked.fatal, "");
    // Rows with problems stay in the result, so all six are there. Only a problem with the file as
    // a whole is fatal.
    ASSERT_EQ(checked.rows.size(), 6u);
    std::vector<std::string> lines;
    for (const OrderProblem& p : checked.problems) lines.push_back(problem_line(p));
    // The list runs by row, and within row 3 the cell's problem comes before the clash with
    // another row. Row 7 gives no address, so the codes compared must be those left after the base
    // is filled in.
    const std::vector<std::string> expected = {
        "row 3, message1: character 4 is one the pager cannot show (letters, digits, blanks and punctuation "
        "only)",
        "row 3, address1: 1000 is row 2's address1 too",
        "row 4, address1: 2018540 is one of the pager's test codes (2018536 to 2018543)",
        "row 5, reference: A is row 2's too",
        "row 6, file: " + other_base + ": malformed configuration file (0 of 3 parts readable)",
        // The sample's own address 1 is row 2's.
        "row 7, address1: 1000 is row 2's address1 too",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(OrderOverBase, RowsWithoutABaseAreProblems) {
    const std::string path = order("order.csv", "reference,address1\r\nA,1000\r\n");
    OrderBases bases("");
    const CheckedOrder checked = check_order(path, bases);
    ASSERT_EQ(checked.problems.size(), 1u);
    EXPECT_EQ(problem_line(checked.problems[0]),
              "row 2: no base configuration: the row names no file and the command gives none");
    // A header without rows is a fatal problem of the file, as there is no row to report it
    // against.
    EXPECT_NE(check_order(order("empty.csv", "reference\r\n"), bases)
                  .fatal.find("empty.csv: the file holds no row"),
              std::string::npos);
}

}  // namespace

namespace {

class OrderAgainstRegister : public ::testing::TestWithParam<register_test::Backend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        ASSERT_EQ(select_model(0), "");
        reg = GetParam().open(dir.path());
        // A backend that cannot be opened here gives a null register, and its tests are skipped,
        // not failed.
        if (!reg) GTEST_SKIP() << "no scratch server";
    }
    // Writes and checks the same order afresh on each call, so one test can compare both settings
    // of allow_reuse against the same register.
    CheckedOrder checked(bool allow_reuse) {
        const std::string path = dir.path() + "/order.csv";
        write_file(path,
                   "reference,address1,address2\r\n"
                   "A,1008,5000\r\n"    // its own code held by another pager
                   "B,1016,1024\r\n"    // a group code that is another pager's own
                   "C,3008,5000\r\n"    // within a range kept for a batch
                   "D,3100,5000\r\n");  // free
        OrderBases bases(sample);
        CheckedOrder order = check_order(path, bases);
        // Adds its problems to those the file check already found in the order.
        check_against_register(order, *reg, allow_reuse);
        return order;
    }
    // Declared before the register so that it is destroyed after it: the register is closed before
    // its directory goes.
    test_support::ScratchDir dir{"order_register"};
    std::unique_ptr<reg::PagerRegister> reg;
};

TEST_P(OrderAgainstRegister, FindsHeldAndReservedCodes) {
    // The order of the claims matters: 1008 becomes register row 1 and 1024 row 2, as the messages
    // below expect.
    for (const std::uint32_t own : {1008u, 1024u}) {
        reg::Record r = register_test::programmed(own, false, 5000, false, "", 0);
        ASSERT_TRUE(reg->claim(r, false).empty());
    }
    // Keeps 3000, 3008, 3016 and 3024. The order's 3008 is the second of these, while 3100 lies
    // beyond the last.
    ASSERT_EQ(reg->reserve_next_free(4, 8, 3000, reg::reservation_seconds), 3000u);

    std::vector<std::string> lines;
    for (const OrderProblem& p : checked(false).problems) lines.push_back(problem_line(p));
    ASSERT_EQ(lines.size(), 3u);
    // rfind with position 0 tests only how the line starts, which leaves the text after
    // "programmed" open.
    EXPECT_EQ(lines[0].rfind("row 2, address1: 1008 is held by the pager of register row 1 (programmed ", 0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[1].rfind("row 3, address2: 1024 is held by the pager of register row 2", 0), 0u)
        << lines[1];
    EXPECT_EQ(lines[2], "row 4, address1: 3008 lies in the range kept for a batch (4 codes from 3000 by 8, "
                        "register next-free)");

    // Over held codes on purpose; a range kept for a batch stays kept.
    const CheckedOrder reused = checked(true);
    ASSERT_EQ(reused.problems.size(), 1u);
    EXPECT_EQ(reused.problems[0].row, 4);
}

// Runs the suite once for each backend. The backend's name becomes part of the test name, so it
// must be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, OrderAgainstRegister, ::testing::ValuesIn(register_test::backends()),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
