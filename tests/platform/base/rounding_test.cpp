/*
 * Checks roundHalfEven in three ways: a table of doubles with the integer each must give, a table
 * of doubles it must refuse by throwing IllegalFunctionCall, and one call made under a changed
 * floating-point rounding mode. The two tables meet at the ends of the 16-bit range, so a bound
 * that moves by one step fails in one of them.
 */
#include "platform/base/rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "platform/base/program_end.h"
#include "support/case_names.h"

namespace platform {
namespace {

struct RoundingCase {
    double value;
    int expected;
};

void PrintTo(const RoundingCase& c, std::ostream* os) {
    *os << std::setprecision(10) << c.value << " -> " << c.expected;
}

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(RoundHalfEvenTest, NearestWithHalvesToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(GetParam().value), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenTest,
                         ::testing::Values(
                             // Halves go to the even neighbour, up or down.
                             RoundingCase{0.5, 0}, RoundingCase{1.5, 2}, RoundingCase{2.5, 2},
                             RoundingCase{17.5, 18}, RoundingCase{14.5, 14}, RoundingCase{9.5, 10},
                             // Anything off the half goes to the nearest.
                             RoundingCase{0.49999999, 0}, RoundingCase{0.50000001, 1},
                             RoundingCase{2.4999, 2}, RoundingCase{7.0, 7},
                             // Negatives mirror the positives.
                             RoundingCase{-0.5, 0}, RoundingCase{-1.5, -2}, RoundingCase{-2.5, -2},
                             RoundingCase{-3.5, -4}, RoundingCase{-0.6, -1}, RoundingCase{-2.4, -2},
                             // The ends of the 16-bit range, reached by rounding.
                             RoundingCase{32767.4, 32767}, RoundingCase{-32768.0, -32768},
                             RoundingCase{-32768.5, -32768}, RoundingCase{-32767.5, -32768}),
                         testsupport::NamedByPrintTo());

class RoundHalfEvenRefusalTest : public ::testing::TestWithParam<double> {};

// The rounded result decides, not the input. 32767.5 goes to its even neighbour 32768 and is
// refused, while -32768.5 goes to -32768 and stays in the other table; -32768.6 is nearest to
// -32769 and is refused.
TEST_P(RoundHalfEvenRefusalTest, ResultOutsideSixteenBitsIsIllegal) {
    EXPECT_THROW(roundHalfEven(GetParam()), IllegalFunctionCall) << GetParam();
}

// NaN needs its own case because it compares false with both bounds.
INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenRefusalTest,
                         ::testing::Values(32767.5, 32768.0, -32768.6, -32769.0, 40000.0, 1e300,
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity(),
                                           std::numeric_limits<double>::quiet_NaN()),
                         [](const ::testing::TestParamInfo<double>& testInfo) {
                             // The default six digits are enough for these values, but 32767.51
                             // would print as 32767.5 and give the same text twice.
                             std::ostringstream value;
                             value << testInfo.param;
                             return testsupport::caseName(value.str());
                         });

TEST(RoundHalfEvenModeTest, IndependentOfTheCallersRoundingModeAndLeavesItAlone) {
    // Another library may leave the floating-point unit rounding upwards; a roll must not
    // change because of it.
    const int savedMode = std::fegetround();
    // Rounding upwards would turn 2.5 into 3, so a result of 2 shows that the mode had no say.
    std::fesetround(FE_UPWARD);
    const int rounded = roundHalfEven(2.5);
    // Read before the saved mode is put back, which would hide a change made by the call.
    const int modeAfter = std::fegetround();
    // The mode outlives this test, so it is restored before the checks and the tests that follow.
    std::fesetround(savedMode);
    EXPECT_EQ(rounded, 2);
    EXPECT_EQ(modeAfter, FE_UPWARD);
}

}  // namespace
}  // namespace platform
