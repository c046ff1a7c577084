/*
 * Checks that a sink which hands out tones buffer by buffer gives exactly the samples a
 * synthesizer gives when it renders the same tones in one go. RecordingOutput stands where the
 * page would be and joins the buffers of a run, while rendered makes the expected samples from
 * that run's origin and length. Comparisons come after a flush, because the sink holds back a
 * tone's end until then. Tones that touch share a run; one after a long silence opens another,
 * whose sample numbers start again at 0.
 */
#include "platform/web/web_tone_sink.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sound/synthesizer.h"

namespace platform::web {
namespace {

constexpr int kRate = 48000;
constexpr Nanoseconds kMillisecond = 1'000'000;
// Where the sink puts a run's sample 0: this long before its first tone.
constexpr Nanoseconds kRunLead = 2 * kMillisecond;

// The origin is the clock time of sample 0. The buffer sizes are kept apart because joining the
// buffers in samples loses where they were split.
struct SampleRun {
    Nanoseconds origin = 0;
    std::vector<float> samples;
    std::vector<std::size_t> bufferSizes;
};

// Every run and buffer as the page would receive them.
class RecordingOutput : public SampleOutput {
  public:
    void beginRun(Nanoseconds originClockTime) override {
        runs.push_back({originClockTime, {}, {}});
    }
    void play(std::int64_t firstSample, const float* samples, std::size_t count) override {
        // A failed assertion returns from play, so runs.back() is not reached on an empty vector.
        ASSERT_FALSE(runs.empty()) << "samples before any run";
        SampleRun& run = runs.back();
        EXPECT_EQ(firstSample, static_cast<std::int64_t>(run.samples.size()))
            << "each buffer follows the one before it";
        run.samples.insert(run.samples.end(), samples, samples + count);
        run.bufferSizes.push_back(count);
    }
    void stopAt(std::int64_t sample) override { stops.push_back(sample); }
    void flushAt(Nanoseconds clockTime) override { flushes.push_back(clockTime); }

    std::vector<SampleRun> runs;
    std::vector<std::int64_t> stops;
    std::vector<Nanoseconds> flushes;
};

// The synthesizer's own rendering of the same tones from the same origin, to the same length.
std::vector<float> rendered(const std::vector<ScheduledTone>& tones, Nanoseconds origin,
                            std::size_t count) {
    // All tones are scheduled before the single render call, so the expected samples do not depend
    // on how the sink cuts its buffers.
    Synthesizer synthesizer(kRate);
    synthesizer.setOrigin(origin);
    for (const ScheduledTone& tone : tones) {
        synthesizer.schedule(tone);
    }
    std::vector<float> samples(count);
    synthesizer.render(samples.data(), samples.size());
    return samples;
}

TEST(WebToneSinkTest, ToneAndFlushGiveTheSynthesizersOwnSamplesInOneRun) {
    RecordingOutput output;
    WebToneSink sink(output, kRate);
    const ScheduledTone tone{1000, 5 * kMillisecond * 1000, 22};
    sink.play(tone);
    ASSERT_EQ(output.runs.size(), 1u);
    EXPECT_EQ(output.runs[0].origin, tone.start - kRunLead);
    // Before the flush, all but the tone's last edges: the next tone could still join there.
    Synthesizer clock(kRate);
    // This synthesizer renders nothing: it only turns the tone's end into a sample number counted
    // from the run's origin.
    clock.setOrigin(tone.start - kRunLead);
    const auto endSample = static_cast<std::size_t>(clock.sampleIndexAt(tone.end()));
    // The 16 samples held back are a third of a millisecond at this rate.
    EXPECT_EQ(output.runs[0].samples.size(), endSample - 16);
    // Playing the tone has already asked for this flush, 6 ms after the tone ends; the call to
    // flush below plays the page's part.
    EXPECT_EQ(output.flushes, std::vector<Nanoseconds>{tone.end() + 6 * kMillisecond});

    sink.flush();
    const SampleRun& run = output.runs[0];
    EXPECT_GE(run.samples.size(), endSample + 16) << "the flush renders the last edge's ringing";
    EXPECT_EQ(run.samples, rendered({tone}, run.origin, run.samples.size()));
}

TEST(WebToneSinkTest, TonesBackToBackJoinInOneSeamlessRun) {
    RecordingOutput output;
    WebToneSink sink(output, kRate);
    const ScheduledTone first{440, 1000 * kMillisecond, 22};
    // Each tone starts exactly where the one before it ends. The third has frequency 0, a silence
    // scheduled like a tone, and it keeps the run going.
    const ScheduledTone second{9000, first.end(), 9};
    const ScheduledTone third{0, second.end(), 22};
    const ScheduledTone fourth{2000, third.end(), 44};
    for (const ScheduledTone& tone : {first, second, third, fourth}) {
        sink.play(tone);
    }
    sink.flush();
    ASSERT_EQ(output.runs.size(), 1u) << "a joined tone stays in the run";
    const SampleRun& run = output.runs[0];
    EXPECT_EQ(run.samples,
              rendered({first, second, third, fourth}, run.origin, run.samples.size()));
}

TEST(WebToneSinkTest, ToneAfterAQuietSpellStartsAFreshRunWithoutRenderingTheSilence) {
    RecordingOutput output;
    WebToneSink sink(output, kRate);
    const ScheduledTone early{1000, 1000 * kMillisecond, 22};
    // The gap is a minute, which would be 2,880,000 samples at this rate; the limit below allows
    // each run fewer than 4800.
    const ScheduledTone late{1000, early.end() + 60'000 * kMillisecond, 22};
    sink.play(early);
    sink.flush();
    sink.play(late);
    sink.flush();
    ASSERT_EQ(output.runs.size(), 2u);
    EXPECT_EQ(output.runs[1].origin, late.start - kRunLead);
    for (const SampleRun& run : output.runs) {
        EXPECT_LT(run.samples.size(), static_cast<std::size_t>(kRate / 10))
            << "a one-tick tone's run is a little over a tick";
        // The origin tells which of the two tones the run holds, and the expected samples are
        // rendered from that tone alone.
        EXPECT_EQ(run.samples, rendered({run.origin == output.runs[0].origin ? early : late},
                                        run.origin, run.samples.size()));
    }
}

TEST(WebToneSinkTest, BuffersKeepToTheLargestSizeAskedFor) {
    RecordingOutput output;
    WebToneSink sink(output, kRate, 1000);
    // A start at 0 puts the run's origin before the clock's zero, at minus 2 ms.
    const ScheduledTone tone{5000, 0, 400};
    sink.play(tone);
    sink.flush();
    ASSERT_EQ(output.runs.size(), 1u);
    for (const std::size_t size : output.runs[0].bufferSizes) {
        EXPECT_LE(size, 1000u);
    }
    EXPECT_EQ(output.runs[0].samples,
              rendered({tone}, output.runs[0].origin, output.runs[0].samples.size()));
}

TEST(WebToneSinkTest, StopPassesTheRunsSampleOnAndNothingStopsBeforeAnyTone) {
    RecordingOutput output;
    WebToneSink sink(output, kRate);
    // No run has begun, so there is no sample number the stop could be given as.
    sink.stopAt(0);
    EXPECT_TRUE(output.stops.empty());
    sink.play({1000, 100 * kMillisecond, 400});
    // The run's origin is at 98 ms, so a stop at 600 ms falls 502 ms into the run, which is sample
    // 24,096.
    sink.stopAt(100 * kMillisecond + 500 * kMillisecond);
    // Half a second into the tone, plus the run's lead.
    EXPECT_EQ(output.stops, std::vector<std::int64_t>{kRate / 2 + kRate * 2 / 1000});
}

}  // namespace
}  // namespace platform::web
