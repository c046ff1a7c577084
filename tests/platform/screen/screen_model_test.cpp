/*
 * Drives a fresh screen model through cursor moves, text, new lines and colour changes, then reads
 * back cells and cursor to pin down its layout rules. Text that does not fit in the rest of a row
 * starts on the next one, and a full row leaves the cursor at column 81 until more is written or a
 * new line is asked for. A new line on row 24 scrolls. Cleared and scrolled-in cells take the
 * background set at that moment.
 */
#include "platform/screen/screen_model.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/program_end.h"
#include "platform/console/console.h"
#include "platform/testing/screen_text.h"

namespace platform {
namespace {

using platform::testing::textAt;

TEST(ScreenModelTest, EightyCharacterLineFromRowTwentyFourScrollsOnce) {
    ScreenModel screen;
    screen.moveCursor(1, 1);
    screen.writeText("top");
    screen.moveCursor(24, 1);
    screen.writeText(std::string(80, 'x'));
    // Filling row 24 leaves the cursor past its last column without scrolling. This call does the
    // one scroll, so the x's end on row 23; a second scroll would put them on row 22.
    screen.newLine();
    EXPECT_EQ(textAt(screen, 23, 1, 80), std::string(80, 'x'));
    EXPECT_EQ(textAt(screen, 24, 1, 80), std::string(80, ' '));
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(textAt(screen, 1, 1, 80).substr(0, 3), "   ") << "row 1 is lost in the scroll";
}

TEST(ScreenModelTest, FullRowThenNewLineMovesDownExactlyOneRow) {
    ScreenModel screen;
    screen.writeText(std::string(80, 'a'));
    EXPECT_EQ(screen.cursorColumn(), 81);
    screen.newLine();
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ScreenModelTest, SixteenCharacterTextsFitFiveToARow) {
    ScreenModel screen;
    for (int copy = 1; copy <= 6; ++copy) {
        screen.writeText("0123456789abcdef");
    }
    std::string fiveCopies;
    for (int copy = 1; copy <= 5; ++copy) {
        fiveCopies += "0123456789abcdef";
    }
    EXPECT_EQ(textAt(screen, 1, 1, 80), fiveCopies);
    // Five copies of 16 make exactly 80, so the sixth finds no room, starts row 2 and leaves the
    // cursor at 16 + 1 = 17.
    EXPECT_EQ(textAt(screen, 2, 1, 80).substr(0, 16), "0123456789abcdef");
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 17);
}

struct FittingCase {
    const char* name;
    int startColumn;
    int length;
    int expectedRow;
    int expectedFirstColumn;
    int expectedCursorColumn;
};

class TextFittingTest : public ::testing::TestWithParam<FittingCase> {};

TEST_P(TextFittingTest, TextStartsWhereTheFittingRulePutsIt) {
    const FittingCase& c = GetParam();
    ScreenModel screen;
    screen.moveCursor(5, c.startColumn);
    screen.writeText(std::string(c.length, 'q'));
    EXPECT_EQ(screen.cell(c.expectedRow, c.expectedFirstColumn).code, 'q') << c.name;
    // The cell to the left must still be blank, which shows the text did not start earlier; column
    // 1 has no such neighbour.
    if (c.expectedFirstColumn > 1) {
        EXPECT_EQ(screen.cell(c.expectedRow, c.expectedFirstColumn - 1).code, ' ') << c.name;
    }
    EXPECT_EQ(screen.cursorColumn(), c.expectedCursorColumn) << c.name;
}

// Ten characters from column 75 would need column 84, so they move to row 6; from 71 they end at
// 80 and stay. Ninety from column 40 start on row 6, fill it and put ten on row 7, hence cursor
// column 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFittingTest,
    ::testing::Values(FittingCase{"ten at 75 moves to next row", 75, 10, 6, 1, 11},
                      FittingCase{"ten at 71 ends in column 80", 71, 10, 5, 71, 81},
                      FittingCase{"long text from column 1 wraps", 1, 100, 6, 1, 21},
                      FittingCase{"long text mid-row starts a new row", 40, 90, 6, 1, 11},
                      FittingCase{"one char at column 81 wraps", 80, 1, 5, 80, 81}),
    [](const auto& testInfo) {
        std::string name = testInfo.param.name;
        for (char& c : name) {
            // GoogleTest accepts only letters, digits and underscores here. The cast keeps isalnum
            // away from negative values, for which it is undefined.
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

TEST(ScreenModelTest, WritingPastTheEdgeMakesANewLineFirst) {
    ScreenModel screen;
    screen.moveCursor(3, 71);
    screen.writeText(std::string(10, 'a'));
    screen.writeText("b");
    EXPECT_EQ(screen.cell(4, 1).code, 'b');
}

TEST(ScreenModelTest, ClearUsesCurrentBackgroundAndKeepsIt) {
    ScreenModel screen;
    screen.setColours(14, 1);
    screen.clear();
    EXPECT_EQ(screen.cell(24, 80).background, 1);
    screen.setForeground(3);
    EXPECT_EQ(screen.background(), 1) << "setColour(f) keeps the background";
    screen.clear();
    EXPECT_EQ(screen.cell(1, 1).background, 1);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ScreenModelTest, ScrolledInRowTakesCurrentBackground) {
    ScreenModel screen;
    screen.setColours(7, 1);
    screen.moveCursor(24, 1);
    screen.newLine();
    EXPECT_EQ(screen.cell(24, 40).background, 1);
    // The old row 24, moved up to 23, keeps the background it had before the colours were set.
    EXPECT_EQ(screen.cell(23, 40).background, 0);
}

TEST(ScreenModelTest, OutOfRangeValuesAreIllegal) {
    ScreenModel screen;
    EXPECT_THROW(screen.setForeground(32), IllegalFunctionCall);
    EXPECT_THROW(screen.setColours(7, 16), IllegalFunctionCall);
    EXPECT_THROW(screen.setColours(-1, 0), IllegalFunctionCall);
    EXPECT_THROW(screen.moveCursor(0, 1), IllegalFunctionCall);
    EXPECT_THROW(screen.moveCursor(25, 1), IllegalFunctionCall);
    EXPECT_THROW(screen.moveCursor(1, 81), IllegalFunctionCall);
    EXPECT_NO_THROW(screen.setColours(31, 15));
}

TEST(NumberListFormTest, SignDigitsAndTrailingBlank) {
    EXPECT_EQ(numberInListForm(0), " 0 ");
    EXPECT_EQ(numberInListForm(15), " 15 ");
    EXPECT_EQ(numberInListForm(-3), "-3 ");
    EXPECT_EQ(numberInListForm(-32768), "-32768 ");
    EXPECT_EQ(numberInListForm(32767), " 32767 ");
}

TEST(ScreenModelTest, NumberObeysFittingAsAWholeItem) {
    ScreenModel screen;
    screen.moveCursor(2, 78);
    screen.writeText(numberInListForm(15));  // four characters, three columns left
    // The leading blank takes column 1 of row 3, so the digit is in column 2.
    EXPECT_EQ(screen.cell(3, 2).code, '1');
    EXPECT_EQ(screen.cell(2, 78).code, ' ');
}

}  // namespace
}  // namespace platform
