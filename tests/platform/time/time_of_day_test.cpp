/*
 * Checks that a moment, given in seconds since midnight, is read as a clock that moves 18.2 times
 * a second would show it. The readings are turned back into seconds and compared with the moment,
 * over a whole day in coarse steps and over ten seconds in fine ones. The reading may lag by up to
 * a tick but must not run ahead, and it wraps at midnight.
 */
#include "platform/time/time_of_day.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

// Kept in double because a float late in the day steps by 1/128 of a second, far too coarse for
// the 1e-9 allowance below.
double secondsOf(const TimeOfDay& reading) {
    return (reading.hours * 60.0 + reading.minutes) * 60.0 + reading.seconds +
           reading.hundredths / 100.0;
}

bool sameReading(const TimeOfDay& a, const TimeOfDay& b) {
    return a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds &&
           a.hundredths == b.hundredths;
}

constexpr double kOneTickSeconds = 1.0 / 18.2;

TEST(TimeOfDayTest, ReadingLagsTheMomentByLessThanOneTick) {
    // Moments all over the day, a little over a second apart so that every part of a tick
    // and of a second is met.
    for (double moment = 0.0; moment < 86400.0; moment += 1.0371) {
        const TimeOfDay reading = timeOfDayAt(moment);
        ASSERT_GE(reading.hours, 0);
        ASSERT_LT(reading.hours, 24);
        ASSERT_GE(reading.minutes, 0);
        ASSERT_LT(reading.minutes, 60);
        ASSERT_GE(reading.seconds, 0);
        ASSERT_LT(reading.seconds, 60);
        ASSERT_GE(reading.hundredths, 0);
        ASSERT_LT(reading.hundredths, 100);
        const double lag = moment - secondsOf(reading);
        // The tiny allowance is for floating-point rounding only.
        ASSERT_GE(lag, -1e-9) << "never ahead of the moment, at " << moment;
        // The extra 0.01 is there because a reading holds whole hundredths and can lose part of
        // one on top of the tick.
        ASSERT_LT(lag, kOneTickSeconds + 0.01) << "at " << moment;
    }
}

TEST(TimeOfDayTest, AdvancesOncePerTickAndHoldsInBetween) {
    // Ten seconds after 13:45:30, a millisecond at a time.
    const double start = 13 * 3600.0 + 45 * 60.0 + 30.0;
    TimeOfDay previous = timeOfDayAt(start);
    int changes = 0;
    // Negative until the first change is seen: the start may fall inside a tick, so the time to
    // that change is not a whole tick.
    double lastChange = -1.0;
    for (int millisecond = 1; millisecond <= 10'000; ++millisecond) {
        const double moment = start + millisecond / 1000.0;
        const TimeOfDay reading = timeOfDayAt(moment);
        if (!sameReading(reading, previous)) {
            ASSERT_GT(secondsOf(reading), secondsOf(previous)) << "at " << moment;
            if (lastChange >= 0.0) {
                // Whole ticks apart, to within the millisecond steps.
                EXPECT_NEAR(moment - lastChange, kOneTickSeconds, 0.0015) << "at " << moment;
            }
            lastChange = moment;
            ++changes;
        }
        previous = reading;
    }
    // Ten seconds hold 10 * 18.2 = 182 ticks, give or take one for where the start falls within a
    // tick.
    EXPECT_GE(changes, 181);
    EXPECT_LE(changes, 183);
}

TEST(TimeOfDayTest, ReadsHoursMinutesSecondsAndHundredths) {
    const TimeOfDay reading = timeOfDayAt(13 * 3600.0 + 45 * 60.0 + 30.5);
    EXPECT_EQ(reading.hours, 13);
    EXPECT_EQ(reading.minutes, 45);
    EXPECT_EQ(reading.seconds, 30);
    // A tick is about 5.5 hundredths, so the latest tick before 30.50 is no earlier than 30.445,
    // which reads as 44.
    EXPECT_GE(reading.hundredths, 44);
    EXPECT_LE(reading.hundredths, 50);
    EXPECT_FLOAT_EQ(
        reading.secondsSinceMidnight(),
        static_cast<float>(13 * 3600.0 + 45 * 60.0 + 30.0 + reading.hundredths / 100.0));
}

TEST(TimeOfDayTest, MidnightStartsTheDayAgain) {
    const TimeOfDay reading = timeOfDayAt(86400.0 + 1.0);
    EXPECT_EQ(reading.hours, 0);
    EXPECT_EQ(reading.minutes, 0);
    // The seconds field may be 0 or 1 here, depending on where the last tick fell, so the whole
    // reading is bounded instead.
    EXPECT_LT(secondsOf(reading), 1.0 + 1e-9);
    EXPECT_GT(secondsOf(reading), 1.0 - kOneTickSeconds - 0.01);
}

}  // namespace
}  // namespace platform
