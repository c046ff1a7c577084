// A wake-up that comes late, as one does on a busy machine, must not carry into the rest of a
// scene: every tone and every scroll hold keeps its place on the timeline from the scene's
// start, so the scene still ends when it should. Played on a virtual clock that wakes the game
// late once, in the middle of the scene. (The title tune is queued whole and waited for once,
// at its end, so no wake-up comes in its middle.)

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/end_screens.h"
#include "battle/superpowers.h"
#include "game/game_state.h"
#include "platform/console/console.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/testing/virtual_clock.h"
#include "platform/testing/virtual_time_of_day.h"
#include "support/known_show_state.h"

namespace {

using platform::Nanoseconds;
using platform::ScheduledTone;

// A virtual clock that wakes the game late once: the wait numbered `lateWait` (counting from
// 1; 0 for none) returns `lateness` after its deadline.
class LateWakeClock : public platform::testing::VirtualClock {
  public:
    LateWakeClock(int lateWait, Nanoseconds lateness) : lateWait_(lateWait), lateness_(lateness) {}

    void sleepUntil(Nanoseconds deadline) override {
        if (deadline <= now()) {
            return;
        }
        VirtualClock::sleepUntil(deadline);
        if (++waits_ == lateWait_) {
            advance(lateness_);
        }
    }
    int waits() const { return waits_; }

  private:
    int lateWait_;
    Nanoseconds lateness_;
    int waits_ = 0;
};

// Every tone as it was placed, to the nanosecond.
class ToneRecord : public platform::ToneSink {
  public:
    void play(const ScheduledTone& tone) override { tones.push_back(tone); }
    void stopAt(Nanoseconds) override {}
    std::vector<ScheduledTone> tones;
};

struct SceneRun {
    std::vector<ScheduledTone> tones;  // starts counted from the scene's start
    int scrollHolds = 0;
    int waits = 0;
    Nanoseconds end = 0;  // the end of its last tone
};

SceneRun playScene(void (*scene)(game::Context&), int lateWait, Nanoseconds lateness) {
    LateWakeClock clock(lateWait, lateness);
    // Well after time zero, as in a game.
    clock.advance(platform::kNanosecondsPerSecond);
    const Nanoseconds start = clock.now();
    platform::testing::VirtualTimeOfDay timeOfDay(clock, 12 * 3600.0);
    platform::testing::ScriptedTerminal terminal;
    ToneRecord record;
    platform::Console console(terminal, clock, record, timeOfDay);
    game::Context context{console, testsupport::knownShowState()};
    scene(context);

    SceneRun run;
    for (ScheduledTone tone : record.tones) {
        tone.start -= start;
        run.tones.push_back(tone);
    }
    run.scrollHolds = console.scrollHolds();
    run.waits = clock.waits();
    run.end = run.tones.empty() ? 0 : run.tones.back().end();
    return run;
}

double milliseconds(Nanoseconds time) {
    return static_cast<double>(time) / 1e6;
}

struct Scene {
    const char* name;
    void (*play)(game::Context&);
};

void PrintTo(const Scene& scene, std::ostream* out) {
    *out << scene.name;
}

class LateWakeUp : public ::testing::TestWithParam<Scene> {};

// Late by 5 ms, by the 5.62 ms once measured on the real clock, and by far more; in the middle
// of the scene, and, in a scene that opens with the banner flood, at its last scroll hold,
// just before the first tone.
TEST_P(LateWakeUp, InTheMiddleOfASceneLeavesTheRestOfItOnItsTimeline) {
    const SceneRun onTime = playScene(GetParam().play, 0, 0);
    ASSERT_GE(onTime.waits, 2) << "the scene waits too little to be woken late in its middle";
    std::vector<int> lateWaits = {onTime.waits / 2};
    if (onTime.scrollHolds > 0) {
        lateWaits.push_back(onTime.scrollHolds);
    }
    for (const int lateWait : lateWaits) {
        for (const Nanoseconds lateness : {5'000'000, 5'620'000, 50'000'000}) {
            SCOPED_TRACE("wait " + std::to_string(lateWait) + " of " +
                         std::to_string(onTime.waits) + " woken " +
                         std::to_string(milliseconds(lateness)) + " ms late");
            const SceneRun late = playScene(GetParam().play, lateWait, lateness);
            EXPECT_EQ(late.end, onTime.end)
                << "the scene ended at " << milliseconds(late.end)
                << " ms from its start, on time at " << milliseconds(onTime.end) << " ms";
            EXPECT_EQ(late.scrollHolds, onTime.scrollHolds);
            ASSERT_EQ(late.tones.size(), onTime.tones.size());
            for (std::size_t t = 0; t < late.tones.size(); ++t) {
                if (late.tones[t].start != onTime.tones[t].start) {
                    ADD_FAILURE() << "tone " << t + 1 << " of " << late.tones.size()
                                  << " starts at " << milliseconds(late.tones[t].start)
                                  << " ms, on time at " << milliseconds(onTime.tones[t].start)
                                  << " ms";
                    break;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, LateWakeUp,
    ::testing::Values(
        Scene{"Sugarlips", battle::playBeanSuperpower<game::Superpower::sugarlips>},
        Scene{"Waternose", battle::playBeanSuperpower<game::Superpower::waternose>},
        Scene{"Flatulence", battle::playBeanSuperpower<game::Superpower::flatulence>},
        Scene{"ThirdEye", battle::playBeanSuperpower<game::Superpower::thirdEye>},
        Scene{"Vampirism", battle::playBeanSuperpower<game::Superpower::vampirism>},
        Scene{"LavaBreath", battle::playBeanSuperpower<game::Superpower::lavaBreath>},
        Scene{"Attractiveness", battle::playBeanSuperpower<game::Superpower::attractiveness>},
        Scene{"FrogTongue", battle::playBeanSuperpower<game::Superpower::frogTongue>},
        Scene{"WeirdBirthmark", battle::playBeanSuperpower<game::Superpower::weirdBirthmark>},
        Scene{"SpaceAgeGlasses", battle::playBeanSuperpower<game::Superpower::spaceAgeGlasses>},
        Scene{"MeanPower", battle::playMeanPower}, Scene{"Victory", battle::showVictory},
        Scene{"Defeat", battle::showDefeat}),
    [](const ::testing::TestParamInfo<Scene>& testInfo) { return testInfo.param.name; });

}  // namespace
