// The meter the sound tests measure with: it must hear the aliases it is there to find, or a
// synthesizer that folds its harmonics back would pass.
#include "measurement/spectrum_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

TEST(SpectrumMeterTest, HearsTheAliasesOfANaiveSquareWave) {
    // Guards the measurement itself: an unfiltered 9 kHz square at 44.1 kHz folds its third
    // harmonic down to 17.1 kHz only about 10 dB under the tone.
    constexpr int kRateHz = 44100;
    constexpr int kToneHz = 9000;
    std::vector<float> naive(65536);
    for (std::size_t index = 0; index < naive.size(); ++index) {
        const double cycles = static_cast<double>(index) * kToneHz / kRateHz;
        naive[index] = cycles - std::floor(cycles) < 0.5 ? 0.2f : -0.2f;
    }
    const auto reading = measurement::measureAliases(naive, kRateHz, kToneHz);
    EXPECT_GT(reading.strongestAliasDb, -20.0);
    EXPECT_NEAR(reading.strongestAliasHz, 17100.0, 10.0);
}

}  // namespace
