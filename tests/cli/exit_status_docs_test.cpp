// The exit statuses of the subcommands are one list in the code; the README
// and the manual page carry it as tables kept by hand, and must say the same.
#include "cli/exit_status.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// A file that cannot be opened gives an empty string, so no heading is found and the comparison
// fails instead of passing.
std::string file_text(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string without(std::string text, char mark) {
    std::erase(text, mark);
    return text;
}

// Blank text needs its own answer, because substr throws when its start is npos.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

Rows code_rows() {
    Rows rows;
    for (const ExitStatusMeaning& s : exit_status_table()) rows.emplace_back(s.status, s.meaning);
    return rows;
}

// "| 4 | the cradle's port ... |" rows of the README's table under its heading.
Rows readme_rows() {
    const std::string readme = file_text(README_PATH);
    const std::size_t heading = readme.find("Exit status of the subcommands");
    if (heading == std::string::npos) return {};
    std::istringstream in(readme.substr(heading));
    Rows rows;
    // Lines before the first row are passed over; once a row is stored, the first line without a
    // leading bar ends the table.
    for (std::string line; std::getline(in, line) && (rows.empty() || line.rfind('|', 0) == 0);) {
        if (line.rfind("| ", 0) != 0 || line.rfind("| status", 0) == 0) continue;
        // For "| 4 | text |" middle is 4, so the status is cut from " 4 " and the meaning runs up
        // to the last bar.
        const std::size_t middle = line.find('|', 1);
        rows.emplace_back(trimmed(line.substr(1, middle - 1)),
                          without(trimmed(line.substr(middle + 1, line.rfind('|') - middle - 1)), '`'));
    }
    return rows;
}

// The manual page's "*4*" lines, each followed by a tab-indented meaning.
Rows manual_rows() {
    const std::string page = file_text(MANUAL_PATH);
    const std::size_t heading = page.find("# EXIT STATUS");
    if (heading == std::string::npos) return {};
    std::istringstream in(page.substr(heading));
    Rows rows;
    std::string line;
    // The heading itself starts with "# " and would end the loop below at once, so it is consumed
    // first.
    std::getline(in, line);
    while (std::getline(in, line) && line.rfind("# ", 0) != 0) {
        // The size check keeps a bare "**" from becoming an empty status; tabbed lines after a
        // status are joined with single spaces.
        if (line.size() > 2 && line.front() == '*' && line.back() == '*')
            rows.emplace_back(line.substr(1, line.size() - 2), "");
        else if (!rows.empty() && !line.empty() && line[0] == '\t')
            rows.back().second += (rows.back().second.empty() ? "" : " ") + without(trimmed(line), '*');
    }
    return rows;
}

TEST(ExitStatusList, TheReadmeAndTheManualPageSayWhatTheCodeSays) {
    const Rows code = code_rows();
    // Stops a shortened list from passing. The comparisons below also depend on order, since they
    // compare whole vectors.
    ASSERT_GE(code.size(), 12u);
    EXPECT_EQ(readme_rows(), code);
    EXPECT_EQ(manual_rows(), code);
}

TEST(ExitStatusList, HelpShowsEveryStatusWithinItsWidth) {
    const std::string help = exit_status_lines(80);
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    // The spaces around the status tie the match to its column, so the same digits inside a
    // meaning are not enough.
    for (const ExitStatusMeaning& s : exit_status_table())
        EXPECT_NE(help.find("  " + std::string(s.status) + " "), std::string::npos) << s.status;
}

}  // namespace
