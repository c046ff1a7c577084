// A scene only animates: what a superpower does to the fight is the battle's to apply, so a
// scene played alone leaves every field of the game state as it found it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shows/shows.h"
#include "support/show_harness.h"
#include "support/show_outcome.h"

namespace shows {
namespace {

struct Scene {
    const char* name;
    testsupport::Show animate;
};

std::ostream& operator<<(std::ostream& out, const Scene& scene) {
    return out << scene.name;
}

class SceneTest : public ::testing::TestWithParam<Scene> {};

TEST_P(SceneTest, ChangesNoHitPointsAndHandsOnNoTurn) {
    // The states a show's ending must handle alike, Harry's loss aside: none is taken here.
    const std::vector<game::GameState> states = testsupport::startingStatesForLoss(0);
    for (std::size_t index = 0; index < states.size(); ++index) {
        const testsupport::ShowRun run = testsupport::runShow(GetParam().animate, states[index]);
        EXPECT_EQ(run.after, states[index])
            << "starting state " << index << "\n before: " << testsupport::describeState(run.before)
            << "\n  after: " << testsupport::describeState(run.after);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryScene, SceneTest,
    ::testing::Values(Scene{"Sugarlips", animateSugarlips}, Scene{"Waternose", animateWaternose},
                      Scene{"Flatulence", animateFlatulence}, Scene{"ThirdEye", animateThirdEye},
                      Scene{"Vampirism", animateVampirism}, Scene{"LavaBreath", animateLavaBreath},
                      Scene{"Attractiveness", animateAttractiveness},
                      Scene{"FrogTongue", animateFrogTongue},
                      Scene{"WeirdBirthmark", animateWeirdBirthmark},
                      Scene{"SpaceAgeGlasses", animateSpaceAgeGlasses},
                      Scene{"MeanPower", animateMeanPower}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace shows
