/*
 * Runs the flatulence show and checks it in two ways. Three tests compare the screen it leaves
 * with expected stretches of glyphs and colours: the sign's trail on row 12, the bean and the
 * reshaped Harry. The last test instead steps through the frames recorded with the tones, to pin
 * down the order of sound and drawing. Each test does its own run, so they share no state.
 */
#include <string>
#include <vector>

#include "platform/screen/cp437.h"
#include "support/show_test.h"

namespace shows {
namespace {

// A stretch of one row: its glyphs and the one foreground all of its cells have.
struct Stretch {
    int row;
    int firstColumn;
    // UTF-8, so its byte length is not its width on the screen.
    std::string glyphs;
    int foreground;
};

void expectStretches(const platform::ScreenModel& screen, const std::vector<Stretch>& stretches) {
    for (const Stretch& stretch : stretches) {
        const std::string where = "row " + std::to_string(stretch.row) + " from column " +
                                  std::to_string(stretch.firstColumn);
        // Converting to CP437 gives one byte per cell: "▀█████▀" is 21 bytes in UTF-8 but covers 7
        // cells.
        const int cells = static_cast<int>(platform::cp437FromUtf8(stretch.glyphs).size());
        EXPECT_EQ(glyphsAt(screen, stretch.row, stretch.firstColumn, cells), stretch.glyphs)
            << where << "\n"
            << describe(screen);
        // Spaces inside a stretch are checked for colour too, not just the visible glyphs.
        for (int column = stretch.firstColumn; column < stretch.firstColumn + cells; ++column) {
            EXPECT_EQ(screen.cell(stretch.row, column).foreground, stretch.foreground)
                << where << ", column " << column;
        }
    }
}

TEST(FlatulenceShowTest, TheSignLeavesThirteenArrowsAndEndsAgainstHarry) {
    const testsupport::ShowRun run =
        testsupport::runShow(playBeanSuperpower<Superpower::flatulence>);
    // The stretches join up without a gap: the bean ends at column 36, the arrows fill 37-49, the
    // sign at its last position fills 50-62, and Harry's remainder fills 63-65.
    expectStretches(run.screen, {
                                    {12, 30, "▀█████▀", kBeanGreen},
                                    {12, 37, std::string(13, '>'), kGrey},
                                    {12, 50, "> > > ", kGrey},
                                    // Columns 61 and 62 keep the sign's last cells over what
                                    // was Harry's sixth line.
                                    {12, 56, "F A R T", kWhite},
                                    {12, 63, "▒▓█", kHarryColour},
                                });
    // Columns 66-80, from Harry's remainder to the right edge.
    EXPECT_EQ(glyphsAt(run.screen, 12, 66, 15), std::string(15, ' '));
}

TEST(FlatulenceShowTest, BeanStandsTwentyColumnsNearerWithItsHollowLine) {
    const testsupport::ShowRun run =
        testsupport::runShow(playBeanSuperpower<Superpower::flatulence>);
    expectStretches(run.screen, {
                                    {9, 30, "▄█▀█▀█▄", kBeanGreen},
                                    {10, 30, "█ ▀▀▀ █", kBeanGreen},
                                    {11, 28, "▄▀███████▀▄", kBeanGreen},
                                    {13, 30, "▄█▀▀▀█▄", kBeanGreen},
                                });
    // Column 28 is where the bean's widest line, row 11, begins, so 1-27 must be blank on all five
    // rows.
    for (int row = 9; row <= 13; ++row) {
        EXPECT_EQ(glyphsAt(run.screen, row, 1, 27), std::string(27, ' ')) << "row " << row;
    }
}

TEST(FlatulenceShowTest, HarryLosesHisBrowAndIsReshaped) {
    const testsupport::ShowRun run =
        testsupport::runShow(playBeanSuperpower<Superpower::flatulence>);
    expectStretches(run.screen, {
                                    // Still in the cells, but black on black.
                                    {7, 60, "▀█▀ ▀█▀", 0},
                                    {8, 57, "█▄▄▄▄▄ ▄▄▄▄▄█", kHarryColour},
                                    {9, 59, "▄█▀▀█▀▀█▄", kHarryColour},
                                    {10, 59, "██▄███▄██", kHarryColour},
                                    {11, 56, "█▄▄▄▄▄███▄▄▄▄▄█", kHarryColour},
                                    {13, 59, "▄███████▄", kHarryColour},
                                });
    // The glyphs are still found by the text comparison, so only foreground and background both
    // being 0 shows that the brow is invisible.
    EXPECT_EQ(run.screen.cell(7, 60).background, 0);
}

TEST(FlatulenceShowTest, EveryRumbleSoundsBeforeItsStepIsDrawn) {
    const auto frames = testsupport::recordToneFrames(playBeanSuperpower<Superpower::flatulence>);
    ASSERT_EQ(frames.size(), 70u);
    for (int step = 0; step < 70; ++step) {
        // Five passes of 14 steps, the counter running from 37 to 50 in each; it is both the
        // tone's frequency and the column where that step's sign starts.
        const int counter = 37 + step % 14;
        const testsupport::ToneFrame& frame = frames[step];
        const std::string when =
            "pass " + std::to_string(step / 14 + 1) + ", counter " + std::to_string(counter);
        EXPECT_EQ(frame.tone.frequencyHz, counter) << when;
        // On the first pass the newest sign on the screen is the previous step's, up to where
        // the sign meets Harry's sixth line at column 61.
        const int lastColumnDrawn = counter == 37 ? 36 : counter - 1 + 12;
        // The sign is 13 cells wide, so at counter 38 the previous one, started at 37, ends at
        // column 49 and column 50 is still blank. At counter 37 column 36 is the bean's own edge.
        // Counter 48 is the last one checked, with column 60 blank; later passes run over cells
        // already drawn.
        if (step < 14 && lastColumnDrawn + 1 < 61) {
            EXPECT_NE(frame.screen.cell(12, lastColumnDrawn).code, ' ') << when;
            EXPECT_EQ(frame.screen.cell(12, lastColumnDrawn + 1).code, ' ') << when;
        }
    }
}

}  // namespace
}  // namespace shows
