#include <vector>

#include "support/figure_expectations.h"
#include "support/show_test.h"

namespace shows {
namespace {

constexpr std::size_t kBirthmarkPasses = 16;
constexpr std::size_t kFlashPasses = 31;
constexpr std::size_t kFallingTones = 6;
constexpr std::size_t kToneCount = 2 * kBirthmarkPasses + 2 * kFlashPasses + kFallingTones;

// What sounds at a tone and what the player sees meanwhile: the birthmark's colour, or the
// colour Harry stands in.
struct Beat {
    std::size_t toneIndex;
    int frequencyHz;
    int durationSubTicks;
    int birthmarkColour;
    int harryColour;
};

TEST(WeirdBirthmarkShowTest, BirthmarkBlinksThenHarryFlashesThenFades) {
    const auto frames =
        testsupport::recordToneFrames(playBeanSuperpower<Superpower::weirdBirthmark>);
    ASSERT_EQ(frames.size(), kToneCount);
    const std::vector<Beat> beats = {
        // The birthmark loop counts from 0: its first pair is exactly 150 and 300 Hz.
        {0, 150, 22, kWhite, 13},
        {1, 300, 22, kBrightWhite, 13},
        {30, 165, 22, kWhite, 13},
        {31, 315, 22, kBrightWhite, 13},
        // Harry flashes from 150 and 300 Hz to 300 and 600 Hz in 31 passes.
        {32, 150, 9, kBrightWhite, kWhite},
        {33, 300, 22, kBrightWhite, kBrightWhite},
        {34, 155, 9, kBrightWhite, kWhite},
        {92, 300, 9, kBrightWhite, kWhite},
        {93, 600, 22, kBrightWhite, kBrightWhite},
        // Grey while the pitch falls to 50 Hz.
        {94, 100, 22, kBrightWhite, kGrey},
        {99, 50, 22, kBrightWhite, kGrey},
    };
    for (const Beat& beat : beats) {
        const auto& frame = frames[beat.toneIndex];
        SCOPED_TRACE("tone " + std::to_string(beat.toneIndex) + "\n" + describe(frame.screen));
        EXPECT_EQ(frame.tone.frequencyHz, beat.frequencyHz);
        EXPECT_EQ(frame.tone.durationSubTicks, beat.durationSubTicks);
        EXPECT_EQ(glyphsAt(frame.screen, 12, 15, 1), "█");
        EXPECT_EQ(frame.screen.cell(12, 15).foreground, beat.birthmarkColour);
        testsupport::expectFigureAt(frame.screen, testsupport::spleenFigureTexts(), 59,
                                    beat.harryColour);
    }
    // Every pass alternates the two colours: blink for blink, flash for flash.
    for (std::size_t index = 0; index < 2 * kBirthmarkPasses; ++index) {
        EXPECT_EQ(frames[index].screen.cell(12, 15).foreground,
                  index % 2 == 0 ? kWhite : kBrightWhite)
            << "tone " << index;
    }
    for (std::size_t index = 2 * kBirthmarkPasses; index < kToneCount - kFallingTones; ++index) {
        EXPECT_EQ(frames[index].screen.cell(9, 59).foreground,
                  index % 2 == 0 ? kWhite : kBrightWhite)
            << "tone " << index;
    }
}

TEST(WeirdBirthmarkShowTest, LeavesHarryGreyAndTheBirthmarkBrightWhite) {
    const auto run = testsupport::runShow(playBeanSuperpower<Superpower::weirdBirthmark>);
    const auto& screen = run.screen;
    SCOPED_TRACE(describe(screen));
    testsupport::expectFigureAt(screen, testsupport::spleenFigureTexts(), 59, kGrey);
    EXPECT_EQ(testsupport::countGlyphCells(screen, kGrey), testsupport::kSpleenGlyphCells);
    // Only the one cell of the bean changed colour.
    EXPECT_EQ(glyphsAt(screen, 12, 10, 7), "▀█████▀");
    EXPECT_EQ(screen.cell(12, 15).foreground, kBrightWhite);
    EXPECT_EQ(testsupport::countGlyphCells(screen, kBrightWhite), 1);
    EXPECT_EQ(testsupport::countGlyphCells(screen, kBeanGreen), 7 + 7 + 11 + 7 + 7 - 1);

    ASSERT_EQ(run.tones.size(), kToneCount);
}

}  // namespace
}  // namespace shows
