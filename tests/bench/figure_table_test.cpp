// The benchmark's table of figures keeps every row in its columns, whatever the lengths of its
// entries and whatever characters they hold.

#include "bench/figure_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace bench {
namespace {

// The cell each column of a figure's row begins at: after two blanks of indent, the name, and
// then each field after a run of blanks.
std::vector<std::size_t> columnStarts(const std::string& row,
                                      const std::vector<std::string>& fields) {
    std::vector<std::size_t> starts;
    std::size_t cell = 0;
    std::size_t byte = 0;
    for (const std::string& field : fields) {
        const std::size_t found = row.find(field, byte);
        if (found == std::string::npos) {
            return {};
        }
        for (; byte < found; ++byte) {
            cell += (row[byte] & 0xC0) != 0x80 ? 1 : 0;
        }
        starts.push_back(cell);
    }
    return starts;
}

TEST(FigureTable, EveryRowKeepsToTheColumnsOfTheHeading) {
    FigureTable table;
    table.beginPart("1. Pacing", "on the real clock");
    table.add({"largest drift", "0.12 ms", "<= 1 ms", true});
    table.add({"a figure whose name is longer than any column was ever meant to hold", "4911.1 ms",
               "", std::nullopt});
    table.beginPart("2. Sound", "rendered offline");
    table.add({"tone error at 440 Hz", "−0.3 µs", "≤ 5 µs", false});
    table.add({"alias", "none", "< −60 dB with ½ the band", true});
    const std::string text = table.render();

    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);  // the blank line before the table
    std::getline(lines, line);
    const std::vector<std::size_t> heading =
        columnStarts(line, {"figure", "value", "acceptable", "verdict"});
    ASSERT_EQ(heading.size(), 4u) << text;

    const std::vector<std::vector<std::string>> rows = {
        {"largest drift", "0.12 ms", "<= 1 ms", "ok"},
        {"a figure whose name", "4911.1 ms"},
        {"tone error at 440 Hz", "−0.3 µs", "≤ 5 µs", "SHORT"},
        {"alias", "none", "< −60 dB with ½ the band", "ok"}};
    std::size_t row = 0;
    while (std::getline(lines, line) && row < rows.size()) {
        if (!line.starts_with("  " + rows[row][0])) {
            continue;
        }
        const std::vector<std::size_t> starts = columnStarts(line, rows[row]);
        ASSERT_EQ(starts.size(), rows[row].size()) << line;
        for (std::size_t column = 1; column < starts.size(); ++column) {
            EXPECT_EQ(starts[column], heading[column])
                << "\"" << rows[row][column] << "\" of the row of \"" << rows[row][0]
                << "\" begins at cell " << starts[column] << ", its column at " << heading[column]
                << ":\n"
                << text;
        }
        ++row;
    }
    EXPECT_EQ(row, rows.size()) << "rows missing from the table:\n" << text;
    EXPECT_NE(text.find("1 figure short of what a player would accept"), std::string::npos) << text;
}

}  // namespace
}  // namespace bench
