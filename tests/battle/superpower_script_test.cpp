// What every superpower show shares: the flood that opens it, the length of its sound, where
// it leaves the cursor and colour, and what it does to the game state. One row per show.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/superpowers.h"
#include "platform/console/console.h"
#include "platform/testing/screen_text.h"
#include "support/show_harness.h"
#include "support/show_outcome.h"

namespace shows {
namespace {

using testsupport::runShow;

struct ShowScript {
    const char* name;
    testsupport::Show show;
    std::string banner;
    int bannersPerRow;
    int scrolls;          // of the flood, which ends on row 24 after 1000 banners
    std::uint64_t draws;  // from the generator: the flood's 1000 and any of the scene's own
    // The whole tone log, pauses included.
    int toneCount;
    int firstFrequencyHz;
    int lastFrequencyHz;  // kChance where a drawn pitch ends the show
    std::int64_t totalSubTicks;
    int harryLossHitPoints;
    int beanGainHitPoints;
    bool beanActsAgain;  // the show hands the turn back to the bean, not to Harry
    // The cursor and colours the show leaves for the battle's message that follows.
    int cursorRow;
    int cursorColumn;
    int foreground;
    int background;
};

constexpr int kChance = -1;

std::ostream& operator<<(std::ostream& out, const ShowScript& script) {
    return out << script.name;
}

const std::vector<ShowScript> kScripts = {
    // 45 hearts of 0.2 ticks (4 sub-ticks), then 26 up and 26 down of 0.3 (7 sub-ticks).
    {"Sugarlips", battle::playBeanSuperpower<game::Superpower::sugarlips>, "SUGARLIPS! ", 7, 119,
     1000, 97, 1460, 1500, 45 * 4 + 52 * 7, 3, 0, false, 10, 1, 12, 0},
    // 41 drip tones of 0.5 ticks (11 sub-ticks), 58 stream tones of a tick (22).
    {"Waternose", battle::playBeanSuperpower<game::Superpower::waternose>, "WATERNOSE! ", 7, 119,
     1000, 99, 100, 700, 41 * 11 + 58 * 22, 3, 0, false, 14, 1, 9, 0},
    // Five passes of 14 rumbles of 0.4 ticks (9 sub-ticks).
    {"Flatulence", battle::playBeanSuperpower<game::Superpower::flatulence>, " FLATULENCE! ", 6,
     143, 1000, 70, 37, 50, 70 * 9, 4, 0, false, 14, 1, 13, 0},
    // 48 chirps of ten 0.1-tick tones (2 sub-ticks), then 16 fade tones of 2 ticks (44).
    {"ThirdEye", battle::playBeanSuperpower<game::Superpower::thirdEye>, "THIRD EYE! ", 7, 119,
     1000, 496, 37, 100, 480 * 2 + 16 * 44, 4, 0, false, 14, 1, 0, 0},
    // 431 glide tones of 0.1 ticks, then the tune's 13 eighth notes at tempo 200, each 52
    // sub-ticks of sound and 7 of silence; the log ends on the last note's silence.
    {"Vampirism", battle::playBeanSuperpower<game::Superpower::vampirism>, "VAMPIRISM! ", 7, 119,
     1000, 431 + 26, 37, 0, 431 * 2 + 13 * 59, 3, 3, false, 12, 1, 4, 0},
    // 21 drip and 64 stream tones of 0.4 ticks (9 sub-ticks), then 80 flame passes of 22 draws
    // and a 0.6-tick tone (13) each, at a drawn pitch.
    {"LavaBreath", battle::playBeanSuperpower<game::Superpower::lavaBreath>, "LAVA BREATH! ", 6,
     143, 1000 + 80 * 22, 21 + 64 + 80, 50, kChance, 85 * 9 + 80 * 13, 5, 0, false, 12, 1, 14, 0},
    // The tune's nine items as notes and rests, each note a sounding part and a silent one.
    {"Attractiveness", battle::playBeanSuperpower<game::Superpower::attractiveness>,
     "ATTRACTIVENESS! ", 5, 176, 1000, 17, 1047, 0, 1225, 0, 0, true, 11, 1, 12, 0},
    // 45 tongue tones of 0.4 ticks, six pull-in jumps of 2 ticks (44), and the burp (154).
    {"FrogTongue", battle::playBeanSuperpower<game::Superpower::frogTongue>, "FROG TONGUE! ", 6,
     143, 1000, 45 + 6 + 1, 150, 50, 45 * 9 + 6 * 44 + 154, 6, 0, false, 11, 1, 15, 0},
    // 16 blinks of two tones, 31 flashes of two, then six falling tones.
    {"WeirdBirthmark", battle::playBeanSuperpower<game::Superpower::weirdBirthmark>,
     " WEIRD  BIRTHMARK! ", 4, 226, 1000, 2 * 16 + 2 * 31 + 6, 150, 50,
     32 * 22 + 31 * (9 + 22) + 6 * 22, 6, 0, false, 14, 1, 8, 0},
    // 14 passes of a 30-draw warble and two more tones each.
    {"SpaceAgeGlasses", battle::playBeanSuperpower<game::Superpower::spaceAgeGlasses>,
     "SPACE-AGE  GLASSES! ", 4, 226, 1000 + 14 * 30, 14 * 32, 37, 678, 1246, 6, 0, false, 9, 1, 12,
     0},
};

class SuperpowerShowScriptTest : public ::testing::TestWithParam<ShowScript> {};

TEST_P(SuperpowerShowScriptTest, OpensWithTheFloodOfItsBanner) {
    const ShowScript& script = GetParam();
    const testsupport::ShowRun run = runShow(script.show);

    // The flood draws 1000 values from the generator, and some scenes draw more of their own.
    EXPECT_EQ(run.draws, script.draws);
    // At the first scroll the banners have run on, unbroken, through rows 1 to 23.
    std::string fullRow;
    for (int copy = 1; copy <= script.bannersPerRow; ++copy) {
        fullRow += script.banner;
    }
    fullRow.resize(80, ' ');
    for (int row = 1; row <= 23; ++row) {
        ASSERT_EQ(platform::testing::glyphsAt(run.firstPresented, row, 1, 80), fullRow)
            << "row " << row << "\n"
            << platform::testing::describe(run.firstPresented);
    }
    // Every scroll is held on the display before the scene's first tone can start.
    ASSERT_FALSE(run.tones.empty());
    EXPECT_EQ(run.tones.front().startSubTicks, script.scrolls * platform::Console::kScrollInterval /
                                                   platform::kNanosecondsPerSubTick);
}

TEST_P(SuperpowerShowScriptTest, SoundsItsWholeScore) {
    const ShowScript& script = GetParam();
    const testsupport::ShowRun run = runShow(script.show);

    ASSERT_EQ(static_cast<int>(run.tones.size()), script.toneCount);
    EXPECT_EQ(run.tones.front().frequencyHz, script.firstFrequencyHz);
    if (script.lastFrequencyHz != kChance) {
        EXPECT_EQ(run.tones.back().frequencyHz, script.lastFrequencyHz);
    }
    EXPECT_EQ(platform::testing::totalSubTicks(run.tones), script.totalSubTicks);
    // Nothing but the tones sets the pace: each starts as the one before it ends.
    for (std::size_t index = 1; index < run.tones.size(); ++index) {
        ASSERT_EQ(run.tones[index].startSubTicks,
                  run.tones[index - 1].startSubTicks + run.tones[index - 1].durationSubTicks)
            << "tone " << index;
    }
}

TEST_P(SuperpowerShowScriptTest, LeavesTheCursorAndColoursOfItsLastPicture) {
    const ShowScript& script = GetParam();
    const testsupport::ShowRun run = runShow(script.show);

    EXPECT_EQ(run.screen.cursorRow(), script.cursorRow);
    EXPECT_EQ(run.screen.cursorColumn(), script.cursorColumn);
    EXPECT_EQ(run.screen.foreground(), script.foreground);
    EXPECT_EQ(run.screen.background(), script.background);
}

TEST_P(SuperpowerShowScriptTest, TakesHitPointsAndHandsOnTheTurnWhateverTheState) {
    const ShowScript& script = GetParam();
    const std::vector<game::GameState> states =
        testsupport::startingStatesForLoss(script.harryLossHitPoints);
    for (std::size_t index = 0; index < states.size(); ++index) {
        const testsupport::ShowRun run = runShow(script.show, states[index]);
        game::GameState expected = testsupport::expectedStateAfter(
            states[index], script.harryLossHitPoints,
            script.beanActsAgain ? states[index].beanName : std::string(game::kHarrysTurnName));
        expected.beanHitPoints =
            static_cast<std::int16_t>(states[index].beanHitPoints + script.beanGainHitPoints);
        EXPECT_EQ(run.after, expected)
            << "starting state " << index << ": Harry " << states[index].harryHitPoints << " -> "
            << run.after.harryHitPoints << ", bean " << states[index].beanHitPoints << " -> "
            << run.after.beanHitPoints << ", turn \"" << run.after.turnName << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(BeanShows, SuperpowerShowScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace shows
