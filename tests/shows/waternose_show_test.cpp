/*
 * Plays the waternose superpower show and checks the water it draws, the colour it leaves Harry in
 * and the pace of both movements. The water first drips down column 13 from row 10 to row 14, then
 * streams along row 14 to column 70. The finished screen shows what remains, while the screens
 * recorded at each tone show how the water got there. In that recording the drip's tones come
 * first, so the stream's are found by adding kDripTones to the pass.
 */
#include <map>
#include <string>

#include "game/figures.h"
#include "support/show_test.h"

namespace shows {
namespace {

constexpr std::uint8_t kDrop = 223;  // ▀
// One tone for each counter from 100 to 140; a tenth of the counter, rounded, is the drop's row.
constexpr int kDripTones = 41;
// One tone for each column from 13 to 70: 70 - 13 + 1 = 58.
constexpr int kStreamTones = 58;

// All three must match, so the same glyph in the bean's or Harry's colours does not pass for
// water.
bool isWater(const platform::Cell& cell) {
    return cell.code == kDrop && cell.foreground == kLightBlue && cell.background == kBlue;
}

TEST(WaternoseShowTest, TheDripAndTheStreamStayOnTheScreen) {
    const testsupport::ShowRun run =
        testsupport::runShow(playBeanSuperpower<Superpower::waternose>);
    const platform::ScreenModel& screen = run.screen;

    // Down the middle of the bean, rows 10 to 14, replacing its cells in column 13.
    for (int row = 10; row <= 14; ++row) {
        EXPECT_TRUE(isWater(screen.cell(row, 13))) << "row " << row << "\n" << describe(screen);
    }
    // Along the ground to column 70, below Harry's far edge, and no further either way.
    for (int column = 13; column <= 70; ++column) {
        EXPECT_TRUE(isWater(screen.cell(14, column))) << "column " << column;
    }
    for (const int column : {12, 71}) {
        EXPECT_EQ(screen.cell(14, column).code, ' ') << "column " << column;
        EXPECT_EQ(screen.cell(14, column).background, 0) << "column " << column;
    }
    EXPECT_FALSE(isWater(screen.cell(9, 13)));
    EXPECT_FALSE(isWater(screen.cell(15, 13)));
}

TEST(WaternoseShowTest, HarryEndsWhollyLightBlueOnBlack) {
    const testsupport::ShowRun run =
        testsupport::runShow(playBeanSuperpower<Superpower::waternose>);
    for (const game::FigureLine& line : game::spleenFigureLines()) {
        for (int offset = 0; offset < static_cast<int>(line.text.size()); ++offset) {
            const platform::Cell& cell = run.screen.cell(line.row, line.column + offset);
            // Whole cells are compared, so the glyph must have survived the recolouring and the
            // background must be 0.
            const platform::Cell expected{static_cast<std::uint8_t>(line.text[offset]), kLightBlue,
                                          0};
            EXPECT_EQ(cell, expected) << "row " << line.row << ", column " << line.column + offset;
        }
    }
}

TEST(WaternoseShowTest, TheDripDwellsOnEachRowForTheStepsThatRoundToIt) {
    const auto frames = testsupport::recordToneFrames(playBeanSuperpower<Superpower::waternose>);
    ASSERT_EQ(static_cast<int>(frames.size()), kDripTones + kStreamTones);

    // Each drip tone follows the drop's drawing, whose printLine leaves the cursor one row down.
    std::map<int, int> passesOnRow;
    for (int pass = 0; pass < kDripTones; ++pass) {
        EXPECT_EQ(frames[pass].tone.frequencyHz, 100 + pass) << "drip " << pass + 1;
        EXPECT_EQ(frames[pass].tone.durationSubTicks, 11) << "drip " << pass + 1;
        // A cursor on row 11 therefore means that the drop was drawn on row 10.
        ++passesOnRow[frames[pass].screen.cursorRow() - 1];
    }
    // Halves go to the even row: 10.5 to 10, 11.5 and 12.5 to 12, 13.5 to 14.
    const std::map<int, int> expected = {{10, 6}, {11, 9}, {12, 11}, {13, 9}, {14, 6}};
    EXPECT_EQ(passesOnRow, expected);
}

TEST(WaternoseShowTest, TheStreamAdvancesAColumnWithEveryTone) {
    const auto frames = testsupport::recordToneFrames(playBeanSuperpower<Superpower::waternose>);
    ASSERT_EQ(static_cast<int>(frames.size()), kDripTones + kStreamTones);
    for (int pass = 0; pass < kStreamTones; ++pass) {
        const testsupport::ToneFrame& frame = frames[kDripTones + pass];
        const int column = 13 + pass;
        // The pitch follows the column: the first pass is at column 13 with 130 Hz, the last at
        // column 70 with 700 Hz.
        EXPECT_EQ(frame.tone.frequencyHz, column * 10) << "stream " << pass + 1;
        EXPECT_TRUE(isWater(frame.screen.cell(14, column))) << "stream " << pass + 1;
        // The stream ends at column 70; that column 71 stays blank is checked on the finished
        // screen.
        if (column < 70) {
            EXPECT_FALSE(isWater(frame.screen.cell(14, column + 1))) << "stream " << pass + 1;
        }
    }
}

}  // namespace
}  // namespace shows
