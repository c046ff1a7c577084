#include "platform/chance/random_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <map>
#include <set>
#include <tuple>

#include "platform/testing/test_back_end.h"
#include "support/case_names.h"

namespace platform {
namespace {

constexpr double kTwoToThe24 = 16777216.0;

std::uint32_t middleBits(std::uint32_t state) {
    return (state >> 8) & 0xFFFF;
}

TEST(RandomGeneratorTest, FirstStatesFromTheStartState) {
    // state = (state * 214013 + 2531011) mod 2^24, worked out by hand from 327680.
    RandomGenerator generator;
    EXPECT_EQ(generator.state(), 327680u);
    for (const std::uint32_t expected : {1547971u, 5541498u, 7297877u, 1712324u}) {
        const double fraction = generator.randomFraction();
        EXPECT_EQ(generator.state(), expected);
        EXPECT_EQ(fraction, expected / kTwoToThe24) << "the fraction is the state over 2^24";
    }
    EXPECT_EQ(generator.drawCount(), 4u);
}

TEST(RandomGeneratorTest, StateWrapsAtTwentyFourBitsAndFractionStaysBelowOne) {
    RandomGenerator generator;
    // From the largest state the product far exceeds 24 bits; only its low 24 bits stay.
    generator.setState(0xFFFFFF);
    const double fraction = generator.randomFraction();
    EXPECT_EQ(generator.state(), 2316998u);
    EXPECT_GE(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
}

struct ReseedCase {
    float secondsSinceMidnight;
    std::uint32_t expectedMiddleBits;  // the XOR of the top two 16-bit words of the double
};

void PrintTo(const ReseedCase& c, std::ostream* os) {
    *os << std::fixed << std::setprecision(2) << c.secondsSinceMidnight << " s";
}

class ReseedTest : public ::testing::TestWithParam<ReseedCase> {};

TEST_P(ReseedTest, MixesTheTimeIntoBitsEightToTwentyThreeAndKeepsTheLowByte) {
    for (const std::uint32_t before : {0x000000u, 0xABCDEFu, 0xFFFFFFu}) {
        RandomGenerator generator;
        generator.setState(before);
        generator.reseed(GetParam().secondsSinceMidnight);
        EXPECT_EQ(middleBits(generator.state()), GetParam().expectedMiddleBits)
            << GetParam().secondsSinceMidnight;
        EXPECT_EQ(generator.state() & 0xFF, before & 0xFF) << "bits 0-7 are kept";
    }
}

// The doubles, by hand: 1.5 is 3FF8 0000 ..., noon (43200) is 40E5 1800 ..., the single 43200.55
// (43200.55078125) is 40E5 1811 ..., the single 0.05 is 3FA9 9999 A000 ....
INSTANTIATE_TEST_SUITE_P(Times, ReseedTest,
                         ::testing::Values(ReseedCase{0.0f, 0x0000}, ReseedCase{1.5f, 0x3FF8},
                                           ReseedCase{43200.0f, 0x58E5},
                                           ReseedCase{43200.55f, 0x58F4}, ReseedCase{0.05f, 0xA630},
                                           ReseedCase{86399.99f, 0x570A}),
                         testsupport::NamedByPrintTo());

// One fixed reading of the time of day.
class FixedTimeOfDay : public TimeOfDaySource {
  public:
    explicit FixedTimeOfDay(TimeOfDay reading) : reading_(reading) {}
    TimeOfDay now() override { return reading_; }

  private:
    TimeOfDay reading_;
};

TEST(ReseedFromClockTest, ReadsHoursMinutesSecondsAndHundredthsAsOneSingle) {
    testing::ScriptedTerminal terminal;
    testing::VirtualClock clock;
    testing::ToneLog toneLog;
    FixedTimeOfDay timeOfDay(TimeOfDay{1, 2, 3, 45});  // 3723.45 s, the single 3723.44995...
    Console console(terminal, clock, toneLog, timeOfDay);
    console.generator().setState(0x123456);
    console.reseedFromClock();
    EXPECT_EQ(console.generator().state(), 0x564B56u);
}

TEST(ReseedFromClockTest, ReseedsWithinOneClockTickSetTheSameBits) {
    // Step through two seconds of play a millisecond at a time, reseeding at every step.
    testing::TestBackEnd backEnd(14 * 3600.0 + 5 * 60.0);
    std::map<std::tuple<int, int, int, int>, std::uint32_t> bitsForReading;
    std::set<std::uint32_t> distinctBits;
    for (int millisecond = 0; millisecond < 2000; ++millisecond) {
        const TimeOfDay reading = backEnd.timeOfDay.now();
        backEnd.console.reseedFromClock();
        const std::uint32_t bits = middleBits(backEnd.console.generator().state());
        const auto key =
            std::tuple(reading.hours, reading.minutes, reading.seconds, reading.hundredths);
        const auto [entry, inserted] = bitsForReading.emplace(key, bits);
        EXPECT_EQ(entry->second, bits) << "at millisecond " << millisecond;
        distinctBits.insert(bits);
        backEnd.clock.advance(1'000'000);
    }
    // The clock moves on about 18.2 times a second, and each tick gives new bits.
    EXPECT_GE(bitsForReading.size(), 36u);
    EXPECT_LE(bitsForReading.size(), 38u);
    EXPECT_EQ(distinctBits.size(), bitsForReading.size());
}

}  // namespace
}  // namespace platform
