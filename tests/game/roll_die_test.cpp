#include "game/roll_die.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>

#include "platform/testing/test_back_end.h"

namespace game {
namespace {

using platform::TimeOfDay;

// The time of day as a list of readings, one taken per reseed; the last one then stays.
class ScriptedTimeOfDay : public platform::TimeOfDaySource {
  public:
    void add(TimeOfDay reading) { readings_.push_back(reading); }
    TimeOfDay now() override {
        ++readCount_;
        const TimeOfDay reading = readings_.front();
        if (readings_.size() > 1) {
            readings_.pop_front();
        }
        return reading;
    }
    int readCount() const { return readCount_; }

  private:
    std::deque<TimeOfDay> readings_;
    int readCount_ = 0;
};

// A console whose time of day the test dictates, so that a roll's draw can be aimed at an
// exact generator state.
struct AimedRoll {
    platform::testing::ScriptedTerminal terminal;
    platform::testing::VirtualClock clock;
    platform::testing::ToneLog toneLog;
    ScriptedTimeOfDay timeOfDay;
    platform::Console console{terminal, clock, toneLog, timeOfDay};
    Context context{console, {}};
};

struct AimedCase {
    const char* name;
    std::uint32_t lowByteBefore;  // the generator's bits 0-7, which the reseed keeps
    TimeOfDay reading;            // whose widened single gives the bits 8-23 wanted
    std::uint32_t drawnState;     // the state the one draw then reaches
    int expectedRoll;
};

void PrintTo(const AimedCase& c, std::ostream* os) {
    *os << c.name;
}

class RollDieAimedTest : public ::testing::TestWithParam<AimedCase> {};

TEST_P(RollDieAimedTest, DrawOnABandEdgeRoundsAsExpected) {
    const AimedCase& aimed = GetParam();
    AimedRoll roll;
    roll.timeOfDay.add(aimed.reading);
    roll.console.generator().setState(0xABCD00 | aimed.lowByteBefore);
    rollDie(roll.context);
    ASSERT_EQ(roll.console.generator().state(), aimed.drawnState) << "the aim is off";
    EXPECT_EQ(roll.context.state.roll, aimed.expectedRoll);
    EXPECT_EQ(roll.console.generator().drawCount(), 1u);
    EXPECT_EQ(roll.timeOfDay.readCount(), 1);
}

// x = state / 2^24 x 10. 0.05 x 2^24 is 838860.8 and 0.95 x 2^24 is 15938355.2; a quarter and
// three quarters of 2^24 are the only exact halves, 2.5 and 7.5.
INSTANTIATE_TEST_SUITE_P(
    BandEdges, RollDieAimedTest,
    ::testing::Values(AimedCase{"JustBelowHalfGivesZero", 253, {14, 5, 59, 28}, 838860, 0},
                      AimedCase{"JustAboveHalfGivesOne", 82, {14, 29, 50, 82}, 838861, 1},
                      AimedCase{"TwoAndAHalfGivesTwo", 65, {14, 11, 12, 94}, 4194304, 2},
                      AimedCase{"SevenAndAHalfGivesEight", 65, {14, 28, 16, 97}, 12582912, 8},
                      AimedCase{
                          "JustBelowNineAndAHalfGivesNine", 48, {14, 9, 54, 53}, 15938355, 9}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(RollDieTest, TenIsDrawnAgainAfterAFreshReseed) {
    AimedRoll roll;
    // The first reading sends the draw to 15938369 (x = 9.500008, which rounds to 10); its
    // low byte, 65, is kept by the second reseed, whose reading aims the draw at x = 2.5.
    roll.timeOfDay.add({14, 20, 12, 7});
    roll.timeOfDay.add({14, 11, 12, 94});
    roll.console.generator().setState(214);
    rollDie(roll.context);
    EXPECT_EQ(roll.context.state.roll, 2);
    EXPECT_EQ(roll.console.generator().drawCount(), 2u);
    EXPECT_EQ(roll.timeOfDay.readCount(), 2) << "the clock is read again before the new draw";
    EXPECT_EQ(roll.console.generator().state(), 4194304u);
}

TEST(RollDieTest, NeverTenAndZeroHalfAsOftenAsEachOtherValue) {
    // A long evening of play: one roll a clock tick, 200,000 times.
    platform::testing::TestBackEnd backEnd(17 * 3600.0);
    Context context{backEnd.console, {}};
    constexpr int kRolls = 200'000;
    std::array<int, 10> counts{};
    for (int rollNumber = 0; rollNumber < kRolls; ++rollNumber) {
        rollDie(context);
        ASSERT_GE(context.state.roll, 0);
        ASSERT_LE(context.state.roll, 9);
        ++counts[context.state.roll];
        backEnd.clock.advance(platform::kSubTicksPerTick * platform::kNanosecondsPerSubTick);
    }
    EXPECT_NEAR(counts[0] / static_cast<double>(kRolls), 1.0 / 19.0, 0.005);
    for (int value = 1; value <= 9; ++value) {
        EXPECT_NEAR(counts[value] / static_cast<double>(kRolls), 2.0 / 19.0, 0.005)
            << "value " << value;
    }
}

}  // namespace
}  // namespace game
