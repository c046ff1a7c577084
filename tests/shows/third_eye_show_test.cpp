/*
 * Checks the third eye show, whose tones split into 48 star frames of 10 chirps each and a fade of
 * 16 tones, 496 in all. During the frames a star moves along row 8 from column 15 to 62, one
 * column a frame, and changes colour on the way. The fade then turns a block drawn over Harry from
 * bright white to black. The recorded screens are indexed by tone, so frame f begins at index 10 *
 * f and the fade at index 480. The last test looks only at the finished screen.
 */
#include <string>
#include <vector>

#include "game/figures.h"
#include "support/show_test.h"

namespace shows {
namespace {

constexpr int kStarFrames = 48;
constexpr int kChirpTones = 10;
constexpr int kFadeTones = 16;

// Counts one glyph code over rows 1 to 24, whatever its colour, so a stray copy left anywhere
// there is noticed.
int countOnScreen(const platform::ScreenModel& screen, std::uint8_t code) {
    int count = 0;
    for (int row = 1; row <= 24; ++row) {
        count += testsupport::countCells(screen, row, 1, 80, code);
    }
    return count;
}

TEST(ThirdEyeShowTest, TheStarClimbsOneColourEveryThreeColumns) {
    struct StarCase {
        int column;
        int colour;  // -1: covered by Harry's second line
    };
    // Colour k - 4 for the columns 3k - 1 to 3k + 1; 16 and 17 are blinking black and blue.
    const std::vector<StarCase> cases = {
        {15, 1},  {16, 1},  {17, 2},  {19, 2},  {20, 3},  {38, 9},  {40, 9},
        {41, 10}, {56, 15}, {58, 15}, {59, 16}, {60, 16}, {61, -1}, {62, -1},
    };
    const auto frames = testsupport::recordToneFrames(playBeanSuperpower<Superpower::thirdEye>);
    ASSERT_EQ(static_cast<int>(frames.size()), kStarFrames * kChirpTones + kFadeTones);

    for (const StarCase& star : cases) {
        // The first frame has its star at column 15. Column 20 is therefore frame 5, whose first
        // chirp is tone 50; any of the frame's ten tones would belong to the same star.
        const int frame = star.column - 15;
        const platform::ScreenModel& screen = frames[frame * kChirpTones].screen;
        const std::string when = "star at column " + std::to_string(star.column);
        // The star is drawn before the figures, and Harry's line on row 8 starts at column 61. In
        // the last two frames it therefore hides the star, and the cell must show his colour
        // instead.
        if (star.colour < 0) {
            EXPECT_EQ(countOnScreen(screen, '*'), 0) << when << "\n" << describe(screen);
            EXPECT_EQ(screen.cell(8, star.column).foreground, kHarryColour) << when;
        } else {
            // Every frame starts from a clear screen: one star only, wherever the last one was.
            EXPECT_EQ(countOnScreen(screen, '*'), 1) << when << "\n" << describe(screen);
            EXPECT_EQ(screen.cell(8, star.column).code, '*') << when;
            // The expected values go up to 16, so the foreground has to keep the blink apart from
            // the plain colours 0 to 15; cutting it to four bits would turn 16 into 0.
            EXPECT_EQ(screen.cell(8, star.column).foreground, star.colour) << when;
        }
        // The figures and the eye are drawn after the star in every frame.
        EXPECT_EQ(glyphsAt(screen, 8, 12, 3), "(0)") << when;
        EXPECT_EQ(screen.cell(8, 12).foreground, kLightBlue) << when;
        EXPECT_EQ(glyphsAt(screen, 8, 61, 5), "█▄ ▄█") << when;
    }
}

TEST(ThirdEyeShowTest, EveryFrameChirpsTenRisingTones) {
    const auto frames = testsupport::recordToneFrames(playBeanSuperpower<Superpower::thirdEye>);
    ASSERT_EQ(static_cast<int>(frames.size()), kStarFrames * kChirpTones + kFadeTones);
    for (int index = 0; index < kStarFrames * kChirpTones; ++index) {
        EXPECT_EQ(frames[index].tone.frequencyHz, 37 + 370 * (index % kChirpTones))
            << "frame " << index / kChirpTones + 1 << ", tone " << index % kChirpTones + 1;
    }
    // Restates the tenth tone as a plain number, 37 + 370 * 9, independent of the formula in the
    // loop.
    EXPECT_EQ(frames[kChirpTones - 1].tone.frequencyHz, 3367);
}

TEST(ThirdEyeShowTest, TheBlockFadesFromBrightWhiteToBlackOneStepATone) {
    const auto frames = testsupport::recordToneFrames(playBeanSuperpower<Superpower::thirdEye>);
    ASSERT_EQ(static_cast<int>(frames.size()), kStarFrames * kChirpTones + kFadeTones);
    for (int pass = 0; pass < kFadeTones; ++pass) {
        const testsupport::ToneFrame& frame = frames[kStarFrames * kChirpTones + pass];
        // Goes from 15 on the first fade tone to 0 on the last, so the pitch drops from 115 to 100
        // Hz.
        const int colour = 15 - pass;
        EXPECT_EQ(frame.tone.frequencyHz, colour + 100) << "fade " << pass + 1;
        EXPECT_EQ(frame.tone.durationSubTicks, 44) << "fade " << pass + 1;
        // Cells at the block's four corners and middle, all in this pass's colour.
        for (const auto& [row, column] : {std::pair{7, 59},
                                          {7, 66},
                                          {10, 56},
                                          {10, 69},
                                          {11, 57},
                                          {11, 68},
                                          {13, 59},
                                          {13, 67}}) {
            EXPECT_EQ(frame.screen.cell(row, column).foreground, colour)
                << "fade " << pass + 1 << ", row " << row << ", column " << column;
        }
    }
}

TEST(ThirdEyeShowTest, OnlyTheBeanAndItsEyeAreLeftToSee) {
    const testsupport::ShowRun run = testsupport::runShow(playBeanSuperpower<Superpower::thirdEye>);
    const platform::ScreenModel& screen = run.screen;

    // Cells the bean or the eye may hold; all others must be blank or black on black.
    auto isBeanOrEye = [](int row, int column) {
        // Row 8 is settled here and never reaches the bean's lines: only the eye's three cells may
        // be seen on it.
        if (row == 8) {
            return column >= 12 && column <= 14;
        }
        for (const game::FigureLine& line : game::beanFigureLines()) {
            if (line.row == row && column >= line.column &&
                column < line.column + static_cast<int>(line.text.size())) {
                return true;
            }
        }
        return false;
    };
    for (int row = 1; row <= 24; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const platform::Cell& cell = screen.cell(row, column);
            if (isBeanOrEye(row, column)) {
                EXPECT_EQ(cell.foreground, row == 8 ? kLightBlue : kBeanGreen)
                    << "row " << row << ", column " << column;
            } else {
                // The faded block may leave its glyphs on the screen, so a cell passes either as a
                // blank or as black on black.
                EXPECT_TRUE(cell.code == ' ' || (cell.foreground == 0 && cell.background == 0))
                    << "visible at row " << row << ", column " << column << "\n"
                    << describe(screen);
            }
        }
    }
    // The block covers all of Harry's cells; its blanks clear his middle line's ends.
    for (const game::FigureLine& line : game::spleenFigureLines()) {
        for (int offset = 0; offset < static_cast<int>(line.text.size()); ++offset) {
            // Only the foreground is compared, because a black glyph of the block may still stand
            // in the cell.
            EXPECT_EQ(screen.cell(line.row, line.column + offset).foreground, 0)
                << "row " << line.row << ", column " << line.column + offset;
        }
    }
    // On row 11 the coloured part of the block spans columns 57 to 68, while Harry's line reaches
    // from 56 to 70. Columns 56, 69 and 70 therefore have to be wiped with blanks.
    EXPECT_EQ(glyphsAt(screen, 11, 50, 7), std::string(7, ' '));
    EXPECT_EQ(glyphsAt(screen, 11, 69, 2), "  ");
    // The loop above compared only the eye's colour; this checks that its glyphs are still there.
    EXPECT_EQ(glyphsAt(screen, 8, 12, 3), "(0)");
}

}  // namespace
}  // namespace shows
