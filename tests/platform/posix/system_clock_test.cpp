#include "platform/posix/system_clock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// A held game's time stands still and then goes on from where it stood, so every deadline on
// the tone timeline moves with the hold: a suspended show resumes mid-tone, not at its end.
TEST(SystemClockTest, HoldFreezesTheGamesTimeAndReleaseGoesOnFromThere) {
    SystemClock clock;
    const Nanoseconds beforeHold = clock.now();
    clock.hold();
    const Nanoseconds held = clock.now();
    EXPECT_GE(held, beforeHold);
    // However long the hold lasts in real time, the game's time reads the same.
    const Nanoseconds realStart = SystemClock().now();
    while (SystemClock().now() - realStart < 20'000'000) {
    }
    EXPECT_EQ(clock.now(), held);

    clock.hold();  // holds nest: a resize while suspended
    clock.release();
    EXPECT_EQ(clock.now(), held) << "still held by the outer hold";
    clock.release();
    const Nanoseconds afterRelease = clock.now();
    EXPECT_GE(afterRelease, held);
    EXPECT_LT(afterRelease - held, 20'000'000) << "the 20 ms of the hold are not counted";
}

TEST(SystemClockTest, SleepUntilAPastDeadlineReturnsAtOnce) {
    SystemClock clock;
    const Nanoseconds now = clock.now();
    clock.sleepUntil(now - 1'000'000'000);
    EXPECT_LT(clock.now() - now, 100'000'000);
}

}  // namespace
}  // namespace platform
