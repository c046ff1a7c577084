/*
 * Checks the space age glasses show, which repeats one pass 14 times: 30 quick warble tones while
 * the glasses change colour, then two longer tones, by the second of which a new line of Zs is
 * down. The first test finds each moment by its tone index and follows the lines as they pile up
 * from row 1. The second looks at the end picture, where the Zs have replaced Harry and the bean
 * wears the glasses.
 */
#include <set>
#include <vector>

#include "support/figure_expectations.h"
#include "support/show_test.h"

namespace shows {
namespace {

constexpr std::size_t kOuterPasses = 14;
constexpr std::size_t kWarblePasses = 30;
// With 32 tones a pass, pass 2 starts at index 64 and its two closing tones are 94 and 95.
constexpr std::size_t kTonesPerPass = kWarblePasses + 2;
constexpr char kZs[] = "Z z Z z Z z Z z Z";

TEST(SpaceAgeGlassesShowTest, EachPassWarblesThenPutsOneMoreLineOfZsDown) {
    const auto frames =
        testsupport::recordToneFrames(playBeanSuperpower<Superpower::spaceAgeGlasses>);
    ASSERT_EQ(frames.size(), kOuterPasses * kTonesPerPass);
    std::set<int> warbleColours;
    for (std::size_t pass = 0; pass < kOuterPasses; ++pass) {
        const std::size_t first = pass * kTonesPerPass;
        for (std::size_t k = 0; k < kWarblePasses; ++k) {
            const auto& frame = frames[first + k];
            EXPECT_EQ(frame.tone.frequencyHz, 37 + 100 * static_cast<int>(k));
            EXPECT_EQ(frame.tone.durationSubTicks, 2);
            EXPECT_EQ(glyphsAt(frame.screen, 8, 12, 3), "i▄i");
            // Gathers 420 samples over all the passes; only the lowest and highest are checked
            // after the loop.
            warbleColours.insert(frame.screen.cell(8, 14).foreground);
        }
        // Falls from 9000 Hz on pass 0 to 1356 on pass 13. Both numbers in the formula are even,
        // so the halving below loses nothing.
        const int outerHz = 9000 - 588 * static_cast<int>(pass);
        const auto& beam = frames[first + kWarblePasses];
        EXPECT_EQ(beam.tone.frequencyHz, outerHz);
        EXPECT_EQ(beam.tone.durationSubTicks, 11);

        // The line of this pass is down on row pass + 1, the next row not yet.
        const auto& sleep = frames[first + kWarblePasses + 1];
        const int row = static_cast<int>(pass) + 1;
        SCOPED_TRACE("pass " + std::to_string(pass) + "\n" + describe(sleep.screen));
        EXPECT_EQ(sleep.tone.frequencyHz, outerHz / 2);
        EXPECT_EQ(sleep.tone.durationSubTicks, 18);
        EXPECT_EQ(glyphsAt(sleep.screen, row, 55, 17), kZs);
        EXPECT_EQ(sleep.screen.cell(row, 55).foreground, kLightRed);
        EXPECT_NE(glyphsAt(sleep.screen, row + 1, 55, 1), "Z");
        EXPECT_EQ(sleep.screen.cell(8, 12).foreground, kLightRed);
    }
    // The warble's colours run from 4 to 14, both ends included.
    EXPECT_EQ(*warbleColours.begin(), 4);
    EXPECT_EQ(*warbleColours.rbegin(), 14);
}

TEST(SpaceAgeGlassesShowTest, ZsCoverHarryOnRowsOneToFourteenBesideTheBeanInGlasses) {
    const auto run = testsupport::runShow(playBeanSuperpower<Superpower::spaceAgeGlasses>);
    const auto& screen = run.screen;
    SCOPED_TRACE(describe(screen));
    for (int row = 1; row <= 14; ++row) {
        EXPECT_EQ(glyphsAt(screen, row, 54, 19), std::string(" ") + kZs + " ") << "row " << row;
        // The capitals stand in columns 55, 59, 63, 67 and 71. The small letters between them have
        // another code and are not counted.
        EXPECT_EQ(testsupport::countCells(screen, row, 55, 71, 'Z', kLightRed), 5);
    }
    // A fifteenth line of Zs would show up here.
    EXPECT_EQ(glyphsAt(screen, 15, 55, 17), std::string(17, ' '));
    EXPECT_EQ(testsupport::countGlyphCells(screen, 13), 0);

    const std::vector<testsupport::FigureText> beanWithGlasses = {
        {9, 0, "▄=0█0=▄"},  {10, 0, "██▀▀▀██"}, {11, -2, "▄▀███████▀▄"},
        {12, 0, "▀█████▀"}, {13, 0, "▄█▀▀▀█▄"},
    };
    testsupport::expectFigureAt(screen, beanWithGlasses, 10, kBeanGreen);
    testsupport::expectFigureAt(screen, {{8, 2, "i▄i"}}, 10, kLightRed);
}

}  // namespace
}  // namespace shows
