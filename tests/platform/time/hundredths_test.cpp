// A reading of the time of day as the one number of hundredths a game code keeps, and back.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/time/time_of_day.h"

namespace platform {
namespace {

struct HundredthsCase {
    const char* name;
    TimeOfDay reading;
    std::int64_t hundredths;
};

// Every field at both of its ends, and each carried into the next.
const HundredthsCase kCases[] = {
    {"Midnight", {0, 0, 0, 0}, 0},
    {"OneHundredth", {0, 0, 0, 1}, 1},
    {"LastHundredthOfASecond", {0, 0, 0, 99}, 99},
    {"OneSecond", {0, 0, 1, 0}, 100},
    {"LastSecondOfAMinute", {0, 0, 59, 99}, 5999},
    {"OneMinute", {0, 1, 0, 0}, 6000},
    {"LastMinuteOfAnHour", {0, 59, 59, 99}, 359999},
    {"OneHour", {1, 0, 0, 0}, 360000},
    {"Afternoon", {13, 45, 30, 44}, 4953044},
    {"LastHundredthOfTheDay", {23, 59, 59, 99}, kHundredthsPerDay - 1},
};

TEST(TimeOfDayHundredthsTest, EachReadingIsItsHundredthsSinceMidnightBothWays) {
    for (const HundredthsCase& testCase : kCases) {
        EXPECT_EQ(hundredthsSinceMidnight(testCase.reading), testCase.hundredths) << testCase.name;
        const TimeOfDay back = timeOfDayFromHundredths(testCase.hundredths);
        EXPECT_EQ(back, testCase.reading)
            << testCase.name << ": read back as " << back.hours << ":" << back.minutes << ":"
            << back.seconds << "." << back.hundredths;
    }
}

}  // namespace
}  // namespace platform
