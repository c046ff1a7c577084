/*
 * Plays tones through the console of a test back end to check which frequencies and durations are
 * taken, how ticks become sub-ticks at 22 to the tick, and when each call returns. Each test
 * builds its own back end, whose virtual clock starts at 0. A call that must wait for the sound
 * before it moves that clock, and the tone log keeps each tone's frequency, start and length, so
 * timing is compared as exact numbers.
 */
#include "platform/sound/tone_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/program_end.h"
#include "platform/testing/test_back_end.h"
#include "support/case_names.h"

namespace platform {
namespace {

using testing::LoggedTone;

// The division drops any part of a sub-tick, so 22 means that at least 22 and fewer than 23 have
// passed.
std::int64_t subTicksNow(testing::VirtualClock& clock) {
    return clock.now() / kNanosecondsPerSubTick;
}

struct SubTickCase {
    double ticks;
    int expectedSubTicks;
};

// gtest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the type
// it prints.
void PrintTo(const SubTickCase& c, std::ostream* os) {
    *os << c.ticks << " ticks";
}

class ToneSubTickTest : public ::testing::TestWithParam<SubTickCase> {};

// The length is ticks times 22, rounded to the nearest whole: 0.3 gives 6.6 and so 7, 0.6 gives
// 13.2 and so 13. 2979 ticks would come to 65538, so the length stays at 65535.
TEST_P(ToneSubTickTest, TicksBecomeWholeSubTicksOfTheQueuedTone) {
    testing::TestBackEnd backEnd;
    backEnd.console.tone(1000, GetParam().ticks);
    // Asserted rather than expected, because the next check indexes the log and an empty one has
    // no element 0.
    ASSERT_EQ(backEnd.toneLog.tones().size(), 1u);
    EXPECT_EQ(backEnd.toneLog.tones()[0], (LoggedTone{1000, 0, GetParam().expectedSubTicks}))
        << GetParam().ticks << " ticks";
}

INSTANTIATE_TEST_SUITE_P(
    Durations, ToneSubTickTest,
    ::testing::Values(SubTickCase{0.1, 2}, SubTickCase{0.2, 4}, SubTickCase{0.3, 7},
                      SubTickCase{0.4, 9}, SubTickCase{0.5, 11}, SubTickCase{0.6, 13},
                      SubTickCase{1.0, 22}, SubTickCase{2.0, 44},
                      // 2978.86 ticks is the last that fits; beyond it the length is held.
                      SubTickCase{2978.0, 65516}, SubTickCase{2979.0, 65535},
                      SubTickCase{65535.9, 65535}),
    testsupport::NamedByPrintTo());

struct IllegalToneCase {
    int frequencyHz;
    double ticks;
};

void PrintTo(const IllegalToneCase& c, std::ostream* os) {
    *os << c.frequencyHz << " Hz, " << c.ticks << " ticks";
}

class IllegalToneTest : public ::testing::TestWithParam<IllegalToneCase> {};

TEST_P(IllegalToneTest, IsRefusedAndQueuesNothing) {
    testing::TestBackEnd backEnd;
    EXPECT_THROW(backEnd.console.tone(GetParam().frequencyHz, GetParam().ticks),
                 IllegalFunctionCall)
        << GetParam().frequencyHz << " Hz for " << GetParam().ticks << " ticks";
    EXPECT_TRUE(backEnd.toneLog.tones().empty());
}

// 36 and 32768 Hz lie just outside the range of 37 to 32767. A duration of 65535.9 is still taken
// above, while 65536 is refused here. The pairs with 0 Hz show that a pause has its duration
// checked too.
INSTANTIATE_TEST_SUITE_P(Values, IllegalToneTest,
                         ::testing::Values(IllegalToneCase{1, 1}, IllegalToneCase{36, 1},
                                           IllegalToneCase{32768, 1}, IllegalToneCase{-1, 1},
                                           IllegalToneCase{1000, -0.5},
                                           IllegalToneCase{1000, 65536}, IllegalToneCase{0, -1},
                                           IllegalToneCase{0, 65536}),
                         testsupport::NamedByPrintTo());

TEST(ToneTest, LowestAndHighestPitchesSound) {
    testing::TestBackEnd backEnd;
    backEnd.console.tone(37, 1);
    backEnd.console.tone(32767, 1);
    EXPECT_EQ(backEnd.toneLog.tones(), (std::vector<LoggedTone>{{37, 0, 22}, {32767, 22, 22}}));
}

// Ten calls make only nine waits, so the clock ends at 9 * 22 = 198, the start of the tenth tone
// and not its end at 220.
TEST(ToneTest, TenOneTickTonesRunBackToBackAndTheTenthReturnsAfterNineTicks) {
    testing::TestBackEnd backEnd;
    std::vector<LoggedTone> expected;
    for (int call = 0; call < 10; ++call) {
        backEnd.console.tone(1000, 1);
        // Each call waits for the one before it to finish, then returns as its own tone starts.
        EXPECT_EQ(subTicksNow(backEnd.clock), call * 22) << "call " << call + 1;
        expected.push_back({1000, call * 22, 22});
    }
    EXPECT_EQ(subTicksNow(backEnd.clock), 198);
    EXPECT_EQ(backEnd.toneLog.tones(), expected);
}

// 0 Hz is taken as a pause, though 1 and 36 Hz are refused. It is logged like a tone and holds its
// 22 sub-ticks.
TEST(ToneTest, SilentToneStillPacesTheNextOne) {
    testing::TestBackEnd backEnd;
    backEnd.console.tone(0, 1);
    EXPECT_EQ(subTicksNow(backEnd.clock), 0) << "a pause starts at once, like a tone";
    backEnd.console.tone(1000, 1);
    EXPECT_EQ(subTicksNow(backEnd.clock), 22);
    EXPECT_EQ(backEnd.toneLog.tones(), (std::vector<LoggedTone>{{0, 0, 22}, {1000, 22, 22}}));
}

// The zero-length call adds no entry and leaves the first at its full 5 * 22 = 110, so the log
// gives lengths as queued, not as heard.
TEST(ToneTest, ZeroDurationStopsTheSoundSoTheNextToneNeedNotWait) {
    testing::TestBackEnd backEnd;
    backEnd.console.tone(1000, 5);
    backEnd.console.tone(1000, 0);
    backEnd.console.tone(500, 1);
    EXPECT_EQ(subTicksNow(backEnd.clock), 0);
    EXPECT_EQ(backEnd.toneLog.tones(), (std::vector<LoggedTone>{{1000, 0, 110}, {500, 0, 22}}));
}

// The first tone ends at 22 but the clock stands at 100, so the second starts at the moment of its
// call, not where the first left off.
TEST(ToneTest, ToneAfterTheQueueHasDrainedStartsAtOnce) {
    testing::TestBackEnd backEnd;
    backEnd.console.tone(1000, 1);
    backEnd.clock.advance(100 * kNanosecondsPerSubTick);
    backEnd.console.tone(2000, 1);
    EXPECT_EQ(subTicksNow(backEnd.clock), 100);
    EXPECT_EQ(backEnd.toneLog.tones(), (std::vector<LoggedTone>{{1000, 0, 22}, {2000, 100, 22}}));
}

TEST(ToneTest, DisplayShowsWhatWasDrawnBeforeEachWait) {
    // A show draws a frame and then sounds its tone; the player must see the frame during
    // the wait, not the one before it.
    testing::TestBackEnd backEnd;
    Console& console = backEnd.console;
    console.printText("A");
    console.tone(1000, 1);
    EXPECT_EQ(backEnd.terminal.presentCount(), 0) << "no wait, so nothing to show yet";
    console.printText("B");
    // This call must wait for the first tone, so the screen is presented once, with B already on
    // it.
    console.tone(1000, 1);
    EXPECT_EQ(backEnd.terminal.presentCount(), 1);
    EXPECT_EQ(backEnd.terminal.lastPresented().cell(1, 2).code, 'B');
    console.printText("C");
    console.tone(1000, 1);
    EXPECT_EQ(backEnd.terminal.presentCount(), 2);
    EXPECT_EQ(backEnd.terminal.lastPresented().cell(1, 3).code, 'C');
}

}  // namespace
}  // namespace platform
