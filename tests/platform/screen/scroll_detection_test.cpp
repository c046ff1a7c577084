#include "platform/screen/scroll_detection.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// A screen of flood rows: every row the same text, each in its own colour, as a show's banner
// flood leaves it.
ScreenModel floodRows() {
    // Colours drawn as the flood draws them: no run of rows repeats.
    constexpr int kColours[24] = {5, 9, 14, 6,  11, 15, 8,  7, 12, 5,  13, 10,
                                  9, 9, 6,  14, 15, 7,  11, 8, 5,  12, 10, 13};
    ScreenModel screen;
    for (int row = 1; row <= ScreenModel::kTextAreaRows; ++row) {
        screen.moveCursor(row, 1);
        screen.setForeground(kColours[row - 1]);
        screen.writeText(std::string(78, 'M'));
    }
    return screen;
}

TEST(ScrollDetectionTest, FindsTheShiftOfRowsThatDifferOnlyInColour) {
    const ScreenModel before = floodRows();
    for (const int rows : {1, 3, 22}) {
        ScreenModel after = before;
        after.shiftTextAreaUp(rows);
        EXPECT_EQ(rowsScrolledUp(before, after), rows) << rows;
    }
}

TEST(ScrollDetectionTest, RowsWrittenSinceTheScrollDoNotHideIt) {
    // The row scrolled in last time has been filled before this scroll comes.
    const ScreenModel before = floodRows();
    ScreenModel after = before;
    after.shiftTextAreaUp(1);
    after.moveCursor(23, 1);
    after.writeText("a row written after the last presentation");
    EXPECT_EQ(rowsScrolledUp(before, after), 1);
}

TEST(ScrollDetectionTest, ChangesThatAreNoScrollGiveZero) {
    const ScreenModel before = floodRows();
    ScreenModel changed = before;
    changed.moveCursor(12, 5);
    changed.writeText("x");
    EXPECT_EQ(rowsScrolledUp(before, changed), 0);
    EXPECT_EQ(rowsScrolledUp(before, before), 0);
    EXPECT_EQ(rowsScrolledUp(ScreenModel(), ScreenModel()), 0) << "blank rows prove nothing";
    ScreenModel cleared = before;
    cleared.clear();
    EXPECT_EQ(rowsScrolledUp(before, cleared), 0);
}

}  // namespace
}  // namespace platform
