#include <vector>

#include "platform/screen/cp437.h"
#include "platform/testing/test_back_end.h"
#include "support/show_test.h"

namespace shows {
namespace {

using platform::testing::LoggedTone;

// One stretch of a single row, starting at the given column; all of its cells are expected to have
// the same foreground.
struct PictureText {
    int row;
    int column;
    const char* glyphs;  // UTF-8
    int foreground;
};

TEST(AttractivenessShowTest, PictureShowsSmittenBeanFlowerStarsSuitsAndBlushingHarry) {
    const auto run = testsupport::runShow(playBeanSuperpower<Superpower::attractiveness>);
    const auto& screen = run.screen;
    SCOPED_TRACE(describe(screen));

    const std::vector<PictureText> texts = {
        {9, 10, "▄█▀█▀█▄", kBeanGreen},      {10, 10, "█ ▀▀▀ █", kBeanGreen},
        {11, 8, "▄▀███████▀▄", kBeanGreen},  {12, 10, "▀█████▀", kBeanGreen},
        {13, 10, "▄█▀▀▀█▄", kBeanGreen},     {11, 19, "-'--,-", 2},
        {11, 25, "{@", kLightRed},           {8, 11, "*****", kLightMagenta},
        {14, 57, "♣♠♣♠♣♠♣♠♣♠♣♠♣", 7},        {10, 60, "██", kLightRed},
        {10, 62, "▄█▄", kLightMagenta},      {10, 65, "██", kLightRed},
        {9, 59, "▄█▀▀█▀▀█▄", kLightMagenta}, {13, 59, "▄███████▄", kLightMagenta},
    };
    for (const auto& text : texts) {
        const std::string glyphs = text.glyphs;
        const int length = static_cast<int>(platform::cp437FromUtf8(glyphs).size());
        EXPECT_EQ(glyphsAt(screen, text.row, text.column, length), glyphs);
        for (int column = text.column; column < text.column + length; ++column) {
            EXPECT_EQ(screen.cell(text.row, column).foreground, text.foreground)
                << text.glyphs << " at " << text.row << "," << column;
        }
    }
    // Nothing beside the flower and the suit row.
    EXPECT_EQ(glyphsAt(screen, 11, 27, 1), " ");
    EXPECT_EQ(glyphsAt(screen, 14, 56, 1), " ");
    EXPECT_EQ(glyphsAt(screen, 14, 70, 1), " ");
}

TEST(AttractivenessShowTest, TunePlaysItsNineItemsAndTheShowEndsWithIt) {
    const auto run = testsupport::runShow(playBeanSuperpower<Superpower::attractiveness>);
    // Each note sounds for 7/8 of its length and rests for 1/8, both rounded down; the pause
    // of length 6 is silent throughout. No tone sounds besides the tune.
    const std::vector<std::pair<int, int>> expected = {
        {1047, 131}, {0, 18},    {1397, 131}, {0, 18},     {1397, 87}, {0, 12},
        {1397, 131}, {0, 18},    {0, 133},    {1047, 131}, {0, 18},    {1568, 131},
        {0, 18},     {1319, 87}, {0, 12},     {1397, 131}, {0, 18},
    };
    ASSERT_EQ(run.tones.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(run.tones[index].frequencyHz, expected[index].first) << index;
        EXPECT_EQ(run.tones[index].durationSubTicks, expected[index].second) << index;
        if (index > 0) {
            EXPECT_EQ(run.tones[index].startSubTicks,
                      run.tones[index - 1].startSubTicks + run.tones[index - 1].durationSubTicks)
                << index;
        }
    }
    // The show holds its picture until the tune has ended, then returns at once.
    const LoggedTone& last = run.tones.back();
    EXPECT_EQ(run.elapsedSubTicks, last.startSubTicks + last.durationSubTicks);
}

TEST(AttractivenessShowTest, TuneKeepsTheArticulationThatEarlierTunesLeft) {
    // A staccato left behind by an earlier tune makes every note sound for 3/4 of its length.
    platform::testing::TestBackEnd backEnd;
    backEnd.console.playTune("MS");
    game::Context context{backEnd.console, testsupport::typicalStateBeforeShow()};
    playBeanSuperpower<Superpower::attractiveness>(context);
    const auto& tones = backEnd.toneLog.tones();
    ASSERT_FALSE(tones.empty());
    EXPECT_EQ(tones.front().frequencyHz, 1047);
    EXPECT_EQ(tones.front().durationSubTicks, 112);
}

TEST(AttractivenessShowTest, LeavesHarryUnhurtAndGivesTheBeanAnotherTurn) {
    for (auto before : testsupport::startingStatesForLoss(0)) {
        // Whoever the turn named before, it now names the bean.
        before.turnName = "Spleen";
        const auto run =
            testsupport::runShow(playBeanSuperpower<Superpower::attractiveness>, before);
        const auto expected = testsupport::expectedStateAfter(before, 0, before.beanName);
        EXPECT_EQ(run.after, expected) << "from " << testsupport::describeState(before) << "\ngot  "
                                       << testsupport::describeState(run.after);
    }
}

}  // namespace
}  // namespace shows
