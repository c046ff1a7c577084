/*
 * Plays the frog tongue show with a yellow bean and checks its three stages: the tongue growing
 * along row 10, Harry being pulled in, and the closing burp. The first two tests read the screen
 * recorded with each tone, so a tone's index picks the moment being looked at. The third reads
 * only the finished screen and the list of tones. Tones 0 to 44 belong to the tongue, 45 to 50 to
 * the jumps, and 51 to the burp.
 */
#include <vector>

#include "support/figure_expectations.h"
#include "support/show_test.h"

namespace shows {
namespace {

using platform::ScreenModel;

// One pass for each column from 15 to 59: 59 - 15 + 1 = 45.
constexpr std::size_t kTonguePasses = 45;
constexpr std::size_t kPullInPasses = 6;
constexpr int kBeanYellow = kYellow;

using testsupport::expectFigureAt;
using testsupport::FigureText;

// Each entry holds a screen row, an offset from the anchor column and the glyphs. With the anchor
// 10 used below, the offset -2 on row 11 means column 8.
const std::vector<FigureText> kOpenBean = {
    {9, 0, "▄█▀█▀█▄"},  {10, 0, "█▀▀▀▀▀█"}, {11, -2, "▄▀█     █▀▄"},
    {12, 0, "▀█▄▄▄█▀"}, {13, 0, "▄█▀▀▀█▄"},
};
const std::vector<FigureText> kFullBean = {
    {9, 0, "▄█▀█▀█▄"},  {10, 0, "█ ▀▀▀ █"}, {11, -2, "▄▀███████▀▄"},
    {12, 0, "▀█████▀"}, {13, 0, "▄█▀▀▀█▄"},
};

game::GameState yellowBean() {
    game::GameState state = testsupport::typicalStateBeforeShow();
    state.beanColour = "yellow";  // so that the green tongue stands apart from the bean
    return state;
}

TEST(FrogTongueShowTest, TongueGrowsOneCellAPassFromColumnFifteenToFiftyNine) {
    const auto frames =
        testsupport::recordToneFrames(playBeanSuperpower<Superpower::frogTongue>, yellowBean());
    ASSERT_GE(frames.size(), kTonguePasses);
    for (std::size_t pass = 0; pass < kTonguePasses; ++pass) {
        const int tip = 15 + static_cast<int>(pass);
        const ScreenModel& screen = frames[pass].screen;
        EXPECT_EQ(frames[pass].tone.frequencyHz, 10 * tip);
        EXPECT_EQ(frames[pass].tone.durationSubTicks, 9);
        EXPECT_EQ(glyphsAt(screen, 10, tip, 1), "▄") << "pass " << pass;
        EXPECT_EQ(screen.cell(10, tip).foreground, kGreen) << "pass " << pass;
        EXPECT_NE(screen.cell(10, tip + 1).foreground, kGreen) << "pass " << pass;
        // Every cell from column 15 to the tip must be tongue, so the count is 1 on the first pass
        // and 45 on the last. A gap behind the tip would lower it.
        EXPECT_EQ(testsupport::countCells(screen, 10, 15, tip, 220, kGreen), tip - 14);
    }
    // The tip ends beside Harry's fourth line, which is still whole.
    expectFigureAt(frames[kTonguePasses - 1].screen, testsupport::spleenFigureTexts(), 59,
                   kLightMagenta);
}

TEST(FrogTongueShowTest, HarryIsPulledInTenColumnsAJumpInSixJumps) {
    const auto frames =
        testsupport::recordToneFrames(playBeanSuperpower<Superpower::frogTongue>, yellowBean());
    ASSERT_EQ(frames.size(), kTonguePasses + kPullInPasses + 1);
    for (std::size_t pass = 0; pass < kPullInPasses; ++pass) {
        // The anchors run 59, 49, 39, 29, 19 and 9, so the pitch falls from 590 to 90 Hz.
        const int anchor = 59 - 10 * static_cast<int>(pass);
        const auto& frame = frames[kTonguePasses + pass];
        SCOPED_TRACE("anchor " + std::to_string(anchor) + "\n" + describe(frame.screen));
        EXPECT_EQ(frame.tone.frequencyHz, 10 * anchor);
        EXPECT_EQ(frame.tone.durationSubTicks, 44);
        expectFigureAt(frame.screen, testsupport::spleenFigureTexts(), anchor, kLightMagenta);
        // Each jump starts from a cleared screen: one Harry, and the tongue is gone.
        EXPECT_EQ(testsupport::countGlyphCells(frame.screen, kLightMagenta),
                  testsupport::kSpleenGlyphCells);
        EXPECT_EQ(testsupport::countGlyphCells(frame.screen, kGreen), 0);
    }
    // Harry starts from his arena place beside the open-mouthed bean and ends over it, his
    // fifth line from column 6.
    expectFigureAt(frames[kTonguePasses].screen, kOpenBean, 10, kBeanYellow);
    // Index 50 is the last jump, with anchor 9. The blank in column 5 pins the line's left edge to
    // column 6.
    EXPECT_EQ(glyphsAt(frames[kTonguePasses + kPullInPasses - 1].screen, 11, 5, 2), " █");
}

TEST(FrogTongueShowTest, EndsWithTheFullBeanAloneAndABurp) {
    const auto run = testsupport::runShow(playBeanSuperpower<Superpower::frogTongue>, yellowBean());
    const ScreenModel& screen = run.screen;
    SCOPED_TRACE(describe(screen));
    expectFigureAt(screen, kFullBean, 10, kBeanYellow);
    EXPECT_EQ(glyphsAt(screen, 10, 23, 10), "<< burp >>");
    EXPECT_EQ(testsupport::countCells(screen, 10, 23, 32, '<', kBrightWhite), 2);
    EXPECT_EQ(testsupport::countCells(screen, 10, 23, 32, '>', kBrightWhite), 2);
    EXPECT_EQ(testsupport::countGlyphCells(screen, kLightMagenta), 0);
    EXPECT_EQ(testsupport::countGlyphCells(screen, kGreen), 0);

    ASSERT_EQ(run.tones.size(), kTonguePasses + kPullInPasses + 1);
    EXPECT_EQ(run.tones.back().durationSubTicks, 154);
}

}  // namespace
}  // namespace shows
