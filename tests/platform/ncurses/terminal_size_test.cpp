#include "platform/ncurses/terminal_size.h"

#include <gtest/gtest.h>

#include <ostream>

namespace platform {
namespace {

struct SizeCase {
    const char* name;
    RowsAndColumns reported;
    const char* lines;    // LINES, or null when unset
    const char* columns;  // COLUMNS, or null when unset
    RowsAndColumns described;
    TerminalSize expected;
    const char* description;  // as the size request words it
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

class TerminalSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TerminalSizeTest, ComesFromTheReportOrElseTheEnvironmentOrElseTerminfo) {
    const SizeCase& c = GetParam();
    const TerminalSize size = chooseTerminalSize(c.reported, c.lines, c.columns, c.described);
    EXPECT_EQ(size.heightRows, c.expected.heightRows);
    EXPECT_EQ(size.widthColumns, c.expected.widthColumns);
    EXPECT_EQ(size.source, c.expected.source);
    EXPECT_EQ(size.known(), c.expected.source != SizeSource::unknown);
    EXPECT_EQ(describeSize(size), c.description);
}

constexpr RowsAndColumns kNoSize{0, 0};
constexpr RowsAndColumns kTerminfo80x24{24, 80};

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalSizeTest,
    ::testing::Values(
        // A size the terminal reports is the size, whatever else says otherwise.
        SizeCase{"Reported",
                 {30, 100},
                 "25",
                 "80",
                 kTerminfo80x24,
                 {30, 100, SizeSource::reported, {}},
                 "it is now 100x30"},
        SizeCase{"ReportedTooSmall",
                 {10, 40},
                 nullptr,
                 nullptr,
                 kTerminfo80x24,
                 {10, 40, SizeSource::reported, {}},
                 "it is now 40x10"},
        SizeCase{"NoneReportedSoTheEnvironment",
                 kNoSize,
                 "20",
                 "70",
                 kTerminfo80x24,
                 {20, 70, SizeSource::environment, {}},
                 "it reports 0x0; LINES and COLUMNS say 70x20"},
        // Half a size is no size.
        SizeCase{"NoRowsReported",
                 {0, 80},
                 "20",
                 "70",
                 kTerminfo80x24,
                 {20, 70, SizeSource::environment, {}},
                 "it reports 80x0; LINES and COLUMNS say 70x20"},
        SizeCase{"NoneReportedNorSetSoTerminfo",
                 kNoSize,
                 nullptr,
                 nullptr,
                 kTerminfo80x24,
                 {24, 80, SizeSource::description, {}},
                 "it reports 0x0; its terminfo entry says 80x24"},
        // Both variables or neither: one alone, or one that is not a plain positive number,
        // leaves the terminfo entry to say.
        SizeCase{"OnlyLines",
                 kNoSize,
                 "25",
                 nullptr,
                 kTerminfo80x24,
                 {24, 80, SizeSource::description, {}},
                 "it reports 0x0; its terminfo entry says 80x24"},
        SizeCase{"LinesNotANumber",
                 kNoSize,
                 "25x",
                 "80",
                 kTerminfo80x24,
                 {24, 80, SizeSource::description, {}},
                 "it reports 0x0; its terminfo entry says 80x24"},
        SizeCase{"LinesZero",
                 kNoSize,
                 "0",
                 "80",
                 kTerminfo80x24,
                 {24, 80, SizeSource::description, {}},
                 "it reports 0x0; its terminfo entry says 80x24"},
        SizeCase{"ColumnsNegative",
                 kNoSize,
                 "25",
                 "-80",
                 kTerminfo80x24,
                 {24, 80, SizeSource::description, {}},
                 "it reports 0x0; its terminfo entry says 80x24"},
        SizeCase{"ColumnsEmpty",
                 kNoSize,
                 "25",
                 "",
                 kTerminfo80x24,
                 {24, 80, SizeSource::description, {}},
                 "it reports 0x0; its terminfo entry says 80x24"},
        // A number too large to believe is taken to mean a very large terminal, large enough
        // to play in, and counts as 9999.
        SizeCase{"LinesHuge",
                 kNoSize,
                 "99999999999999999999",
                 "80",
                 kTerminfo80x24,
                 {9999, 80, SizeSource::environment, {}},
                 "it reports 0x0; LINES and COLUMNS say 80x9999"},
        SizeCase{"BothHugeOnASizelessTerminal",
                 kNoSize,
                 "30000",
                 "30000",
                 kTerminfo80x24,
                 {9999, 9999, SizeSource::environment, {}},
                 "it reports 0x0; LINES and COLUMNS say 9999x9999"},
        // Whatever a terminal reports is believed, the largest a terminal can report too.
        SizeCase{"ReportedBeyondAnyWindow",
                 {65535, 65535},
                 "25",
                 "80",
                 kTerminfo80x24,
                 {65535, 65535, SizeSource::reported, {}},
                 "it is now 65535x65535"},
        // tigetnum gives -1 for a number the entry lacks and -2 for one that is not a number.
        SizeCase{"NothingSays",
                 kNoSize,
                 nullptr,
                 nullptr,
                 {-1, -1},
                 {0, 0, SizeSource::unknown, {}},
                 "it reports 0x0"},
        SizeCase{"TerminfoNotNumbers",
                 kNoSize,
                 nullptr,
                 nullptr,
                 {-2, 80},
                 {0, 0, SizeSource::unknown, {}},
                 "it reports 0x0"}),
    [](const ::testing::TestParamInfo<SizeCase>& testInfo) { return testInfo.param.name; });

// ncurses is given the size, but never more than the game draws in and a row and a column
// beyond; its screens cost memory by the cell.
struct DrawnInCase {
    const char* name;
    RowsAndColumns terminal;
    RowsAndColumns drawnIn;
};

void PrintTo(const DrawnInCase& c, std::ostream* out) {
    *out << c.name;
}

class SizeToDrawIn : public ::testing::TestWithParam<DrawnInCase> {};

TEST_P(SizeToDrawIn, IsTheTerminalsUpTo81x26) {
    const DrawnInCase& c = GetParam();
    const RowsAndColumns drawnIn = sizeToDrawIn(c.terminal);
    EXPECT_EQ(drawnIn.heightRows, c.drawnIn.heightRows);
    EXPECT_EQ(drawnIn.widthColumns, c.drawnIn.widthColumns);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeToDrawIn,
    ::testing::Values(DrawnInCase{"TheGamesOwn", {25, 80}, {25, 80}},
                      DrawnInCase{"TooSmall", {10, 40}, {10, 40}},
                      DrawnInCase{"TheMarginItself", {26, 81}, {26, 81}},
                      DrawnInCase{"Wide", {25, 200}, {25, 81}},
                      DrawnInCase{"Tall", {60, 80}, {26, 80}},
                      DrawnInCase{"Huge", {5000, 5000}, {26, 81}},
                      DrawnInCase{"TheLargestReported", {65535, 65535}, {26, 81}},
                      DrawnInCase{"HugeButNarrow", {9999, 10}, {26, 10}}),
    [](const ::testing::TestParamInfo<DrawnInCase>& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace platform
