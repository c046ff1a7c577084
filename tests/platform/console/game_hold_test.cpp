#include "platform/console/game_hold.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/testing/test_back_end.h"

namespace platform {
namespace {

// A run of holds ("h") and releases ("r"), as a suspend, a resize and a return to a terminal
// still too small make them, and whether the game is held at the end.
struct HoldCase {
    const char* steps;
    bool held;
};

void PrintTo(const HoldCase& c, std::ostream* out) {
    *out << '"' << c.steps << '"';
}

// "hhr" is named "HoldHoldRelease"; no steps at all, "Nothing".
std::string caseName(const ::testing::TestParamInfo<HoldCase>& info) {
    std::string name;
    for (const char step : std::string(info.param.steps)) {
        name += step == 'h' ? "Hold" : "Release";
    }
    return name.empty() ? "Nothing" : name;
}

class GameHoldTest : public ::testing::TestWithParam<HoldCase> {};

// The clock and the sound are held and released together, and only the last release of
// nested holds lets them go: a suspend while the size request is shown, resumed while the
// terminal is still too small, keeps the sound paused under the request.
TEST_P(GameHoldTest, HoldsNestForTheClockAndTheSoundAlike) {
    testing::TestBackEnd backEnd;
    for (const char step : std::string(GetParam().steps)) {
        if (step == 'h') {
            backEnd.gameHold.hold();
        } else {
            backEnd.gameHold.release();
        }
    }
    const bool held = GetParam().held;
    EXPECT_EQ(backEnd.gameHold.held(), held);
    EXPECT_EQ(backEnd.clock.held(), held) << "the clock";
    EXPECT_EQ(backEnd.toneLog.paused(), held) << "the sound";

    // Time spent away from the game does not count while it is held.
    const Nanoseconds before = backEnd.clock.now();
    backEnd.clock.advance(kNanosecondsPerSecond);
    EXPECT_EQ(backEnd.clock.now() - before, held ? 0 : kNanosecondsPerSecond);
}

INSTANTIATE_TEST_SUITE_P(Steps, GameHoldTest,
                         ::testing::Values(HoldCase{"", false}, HoldCase{"h", true},
                                           HoldCase{"hr", false}, HoldCase{"hhr", true},
                                           HoldCase{"hhrr", false}, HoldCase{"hrh", true},
                                           // A release with nothing held is no hold owed.
                                           HoldCase{"rh", true}, HoldCase{"rrhr", false}),
                         caseName);

}  // namespace
}  // namespace platform
