/*
 * Renders tones into sample buffers without a sound device and measures the result: alias level,
 * the exact sample of each edge, silence, peak level and idleness. Tones are scheduled as
 * frequency, start in nanoseconds and duration in sub-ticks, then render draws them, each call
 * going on where the last one stopped. A sub-tick is 1/400 of a second, 120 samples at 48000 Hz
 * but 110.25 at 44100 Hz, so the lower rate also tests rounding. Edges are band-limited and spread
 * over neighbouring samples, so several checks keep 16 samples away from them.
 */
#include "platform/sound/synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "measurement/spectrum_meter.h"

namespace platform {
namespace {

constexpr double kAmplitude = Synthesizer::kAmplitude;

// Each call moves the synthesizer on by count samples, so two calls in a row give neighbouring
// stretches, not the same one twice.
std::vector<float> render(Synthesizer& synthesizer, std::size_t count) {
    std::vector<float> samples(count);
    synthesizer.render(samples.data(), samples.size());
    return samples;
}

// A steady stretch of one long tone, well clear of its start.
std::vector<float> steadyStretch(int sampleRateHz, int frequencyHz) {
    constexpr std::size_t kSettleSamples = 8192;
    constexpr std::size_t kStretchSamples = 65536;
    Synthesizer synthesizer(sampleRateHz);
    // 1000 sub-ticks last 2.5 seconds, 110250 samples at 44100 Hz, more than the 73728 rendered,
    // so the end of the tone stays out of the stretch.
    synthesizer.schedule({frequencyHz, 0, 1000});
    std::vector<float> samples = render(synthesizer, kSettleSamples + kStretchSamples);
    return {samples.begin() + kSettleSamples, samples.end()};
}

struct ToneCase {
    int sampleRateHz;
    int frequencyHz;
};

std::string caseName(const ::testing::TestParamInfo<ToneCase>& info) {
    return std::to_string(info.param.frequencyHz) + "HzAt" +
           std::to_string(info.param.sampleRateHz) + "Hz";
}

class SynthesizerAliasTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(SynthesizerAliasTest, EveryAliasIsSixtyDecibelsUnderTheTone) {
    const ToneCase tone = GetParam();
    const auto reading = measurement::measureAliases(
        steadyStretch(tone.sampleRateHz, tone.frequencyHz), tone.sampleRateHz, tone.frequencyHz);
    EXPECT_LE(reading.strongestAliasDb, -60.0) << "at " << reading.strongestAliasHz << " Hz";
    // The tone itself is there at a square wave's full fundamental, 4/pi of its level.
    EXPECT_NEAR(
        20.0 * std::log10(reading.fundamentalAmplitude / (4.0 / std::numbers::pi * kAmplitude)),
        0.0, 0.5);
}

INSTANTIATE_TEST_SUITE_P(, SynthesizerAliasTest,
                         ::testing::Values(ToneCase{48000, 1000}, ToneCase{48000, 5000},
                                           ToneCase{48000, 9000}, ToneCase{44100, 1000},
                                           ToneCase{44100, 5000}, ToneCase{44100, 9000}),
                         caseName);

struct RunCase {
    int sampleRateHz;
    int durationSubTicks;
};

class SynthesizerTimingTest : public ::testing::TestWithParam<RunCase> {};

// Pulses of a 37 Hz tone, too low to turn within a short tone, alternate with pauses, so every
// tone edge is a lone step. A band-limited step is at half height on its own sample, and
// close to its old and new levels one sample either side.
TEST_P(SynthesizerTimingTest, ThousandsOfBackToBackTonesStartOnTheirExactSamples) {
    const RunCase run = GetParam();
    constexpr int kTones = 5000;
    Synthesizer synthesizer(run.sampleRateHz);
    for (int index = 0; index < kTones; ++index) {
        const Nanoseconds start =
            static_cast<Nanoseconds>(index) * run.durationSubTicks * kNanosecondsPerSubTick;
        synthesizer.schedule({index % 2 == 0 ? 37 : 0, start, run.durationSubTicks});
    }
    const double samplesPerTone = run.sampleRateHz / 400.0 * run.durationSubTicks;
    const auto samples =
        render(synthesizer, static_cast<std::size_t>(samplesPerTone * kTones) + 64);
    int misplaced = 0;
    for (int index = 1; index < kTones; ++index) {
        // Each edge is worked out from its index, so rounding does not add up. At 110.25 samples a
        // tone, tone 2 starts at 220.5 and belongs on sample 221.
        const auto edge = static_cast<std::size_t>(std::floor(index * samplesPerTone + 0.5));
        // An even index goes from silence to sound, so the sample before must be quiet and the one
        // after loud; for an odd index the sides swap. The 2.0 is a loose bound for the loud side,
        // which the last condition holds above three quarters of the amplitude. Magnitudes are
        // compared, so the sign of the wave does not matter.
        const bool onEdge =
            std::abs(std::abs(samples[edge]) - kAmplitude / 2) < 0.02 &&
            std::abs(samples[edge - 1]) < (index % 2 == 0 ? 0.25 : 2.0) &&
            std::abs(samples[edge + 1]) < (index % 2 == 0 ? 2.0 : 0.25) &&
            std::abs(samples[index % 2 == 0 ? edge + 1 : edge - 1]) > 0.75 * kAmplitude;
        // The count goes up for every misplaced edge, but only the first three are reported one by
        // one.
        if (!onEdge && ++misplaced <= 3) {
            ADD_FAILURE() << "tone " << index << " does not start on sample " << edge;
        }
    }
    EXPECT_EQ(misplaced, 0);
}

INSTANTIATE_TEST_SUITE_P(, SynthesizerTimingTest,
                         ::testing::Values(RunCase{44100, 1}, RunCase{44100, 7}, RunCase{44100, 22},
                                           RunCase{48000, 1}),
                         [](const ::testing::TestParamInfo<RunCase>& run) {
                             return std::to_string(run.param.durationSubTicks) + "SubTicksAt" +
                                    std::to_string(run.param.sampleRateHz) + "Hz";
                         });

struct SilenceCase {
    int sampleRateHz;
    int frequencyHz;
    bool silent;
};

class SynthesizerSilenceTest : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(SynthesizerSilenceTest, PausesAndTonesTooHighToDrawAreSilent) {
    const SilenceCase tone = GetParam();
    Synthesizer synthesizer(tone.sampleRateHz);
    synthesizer.schedule({tone.frequencyHz, 0, 22});
    synthesizer.schedule({1000, 22 * kNanosecondsPerSubTick, 22});
    // A tenth of a second is 4800 samples at 48000 Hz, and the second tone starts at 2640, so its
    // opening is included. The last check looks 12 samples after that start, the middle of a
    // 24-sample half wave and so away from any edge.
    const auto samples = render(synthesizer, static_cast<std::size_t>(tone.sampleRateHz) / 10);
    // The first tone's length, short of where the next tone's edge starts to rise.
    const auto firstToneSamples = static_cast<std::size_t>(tone.sampleRateHz * 22 / 400) - 16;
    double loudest = 0.0;
    for (std::size_t index = 0; index < firstToneSamples; ++index) {
        loudest = std::max(loudest, std::abs(static_cast<double>(samples[index])));
    }
    if (tone.silent) {
        EXPECT_EQ(loudest, 0.0);
    } else {
        EXPECT_GT(loudest, kAmplitude / 2);
    }
    // Either way the tone after it sounds from its own place.
    EXPECT_GT(std::abs(samples[firstToneSamples + 16 + 12]), 0.75 * kAmplitude);
}

// Both limits lie at 45 percent of the sample rate: 21600 of 48000 and 19845 of 44100 are silent,
// while one hertz less still sounds.
INSTANTIATE_TEST_SUITE_P(
    , SynthesizerSilenceTest,
    ::testing::Values(SilenceCase{48000, 0, true}, SilenceCase{44100, 0, true},
                      SilenceCase{48000, 21600, true}, SilenceCase{48000, 21599, false},
                      SilenceCase{44100, 19845, true}, SilenceCase{44100, 19844, false},
                      SilenceCase{44100, 32767, true}),
    [](const ::testing::TestParamInfo<SilenceCase>& tone) {
        return (tone.param.frequencyHz == 0 ? std::string("Pause")
                                            : std::to_string(tone.param.frequencyHz) + "Hz") +
               "At" + std::to_string(tone.param.sampleRateHz) + "Hz";
    });

TEST(SynthesizerTest, StopSilencesTheToneAtItsMomentAndDropsLaterOnes) {
    constexpr int kRateHz = 48000;
    Synthesizer synthesizer(kRateHz);
    synthesizer.schedule({1000, 0, 100});
    // Starts at sample 12000, well inside the second rendered below, so it would be heard if
    // stopAt left it queued.
    synthesizer.schedule({2000, 100 * kNanosecondsPerSubTick, 100});
    synthesizer.stopAt(10 * kNanosecondsPerSubTick);
    const auto samples = render(synthesizer, kRateHz);
    // Ten sub-ticks are 1200 samples. Both loops keep clear of that point because the step that
    // ends the tone spreads to either side.
    const std::size_t stopSample = kRateHz * 10 / 400;
    double loudestBefore = 0.0;
    for (std::size_t index = 0; index < stopSample - 16; ++index) {
        loudestBefore = std::max(loudestBefore, std::abs(static_cast<double>(samples[index])));
    }
    EXPECT_GT(loudestBefore, kAmplitude / 2);
    for (std::size_t index = stopSample + 16; index < samples.size(); ++index) {
        ASSERT_EQ(samples[index], 0.0f) << "sample " << index;
    }
    EXPECT_TRUE(synthesizer.idle());
}

TEST(SynthesizerTest, EveryEdgeStaysWithinAComfortableLevel) {
    // Starts, stops mid-cycle and back-to-back changes of pitch: the ringing of band-limited
    // steps must not pile up into a loud click.
    constexpr int kRateHz = 44100;
    Synthesizer synthesizer(kRateHz);
    const int frequenciesHz[] = {37, 9000, 1000, 0, 15000, 440, 19000, 5000};
    Nanoseconds start = 0;
    for (int round = 0; round < 50; ++round) {
        for (const int frequencyHz : frequenciesHz) {
            // Each round uses one length from 1 to 5 sub-ticks, so the pitch changes fall at
            // different points of the wave.
            const int durationSubTicks = 1 + round % 5;
            synthesizer.schedule({frequencyHz, start, durationSubTicks});
            start += durationSubTicks * kNanosecondsPerSubTick;
        }
    }
    const auto samples = render(synthesizer, synthesizer.sampleIndexAt(start) + 64);
    double loudest = 0.0;
    for (const float sample : samples) {
        loudest = std::max(loudest, std::abs(static_cast<double>(sample)));
    }
    EXPECT_LT(loudest, 0.3);
}

TEST(SynthesizerTest, ToneComingAfterItsPlaceWasRenderedPlaysItsRest) {
    constexpr int kRateHz = 48000;
    Synthesizer synthesizer(kRateHz);
    render(synthesizer, 1000);
    // The tone's first 1000 samples are already past. The check at sample 1020 expects a positive
    // level, as 1020 / 24 is 42, an even number of turns.
    synthesizer.schedule({1000, 0, 400});
    const auto samples = render(synthesizer, kRateHz);
    // 1000 Hz edges fall every 24 samples from the tone's own start, the first at sample 24:
    // the level after sample 1000 is the one that tone has there.
    EXPECT_NEAR(samples[1020 - 1000], (1020 / 24) % 2 == 0 ? kAmplitude : -kAmplitude, 0.05);
    double loudest = 0.0;
    for (const float sample : samples) {
        loudest = std::max(loudest, std::abs(static_cast<double>(sample)));
    }
    EXPECT_LT(loudest, 0.3);
    // The tone lasts 48000 samples from its own start, and this is sample 48999, so coming late
    // must not push its end back.
    EXPECT_EQ(samples[kRateHz - 1], 0.0f);
}

TEST(SynthesizerTest, IdleOnlyOnceTheLastEdgeHasDiedAway) {
    constexpr int kRateHz = 48000;
    Synthesizer synthesizer(kRateHz);
    EXPECT_TRUE(synthesizer.idle());
    synthesizer.schedule({1000, 0, 4});  // 480 samples
    EXPECT_FALSE(synthesizer.idle());
    render(synthesizer, 480);
    EXPECT_FALSE(synthesizer.idle()) << "the last step still rings for 16 samples";
    render(synthesizer, 17);
    EXPECT_TRUE(synthesizer.idle());
}

TEST(SynthesizerTest, ClockTimesRoundToTheNearestSampleFromTheOrigin) {
    // A week in nanoseconds times 44100 is about 2.7 x 10^19, more than a signed 64-bit integer
    // holds, so a plain product in that type cannot do the conversion.
    Synthesizer synthesizer(44100);
    synthesizer.setOrigin(1'000'000'000);
    EXPECT_EQ(synthesizer.sampleIndexAt(1'000'000'000), 0);
    // Two sub-ticks are 220.5 samples and round up to 221; three before the origin are -330.75, so
    // the index can be negative.
    EXPECT_EQ(synthesizer.sampleIndexAt(1'000'000'000 + 2 * kNanosecondsPerSubTick), 221);
    EXPECT_EQ(synthesizer.sampleIndexAt(1'000'000'000 - 3 * kNanosecondsPerSubTick), -331);
    // A week of play still lands on whole samples: 44100 x 604800 seconds.
    EXPECT_EQ(synthesizer.sampleIndexAt(1'000'000'000 + 604'800 * kNanosecondsPerSecond),
              26'671'680'000);
}

}  // namespace
}  // namespace platform
