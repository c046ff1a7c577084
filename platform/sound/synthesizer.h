#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/sound/tone_sink.h"
#include "platform/time/clock.h"

namespace platform {

// Turns tones placed on the timeline into mono samples: the PC speaker's square waves, drawn
// with band-limited edges so that even the game's shrill 9 kHz tones come out clean instead of
// trailing alias whistles. Everything is placed from the clock: a time becomes a sample by
// rounding from that time alone, so nothing drifts however many tones go by.
//
// Not thread-safe: the owner serialises schedule() and stopAt() against render().
class Synthesizer {
  public:
    // The square wave's level either side of zero. Edges overshoot by about 9%, and a high
    // tone is close to a sine of 4/pi times this, so peaks stay near 0.25 of full scale.
    static constexpr double kAmplitude = 0.2;
    // Tones from this share of the sample rate up (9/20, 0.45) cannot be drawn without their
    // own fundamental folding over; they sound as silence of their length. A ratio of whole
    // numbers, so that a tone on the line is on the same side of it on every machine: 0.45 is
    // no exact binary fraction, and x87's wider arithmetic (i386) put 19845 Hz at 44100 Hz
    // below the line where every other machine puts it on it.
    static constexpr int kHighestFrequencyShareNumerator = 9;
    static constexpr int kHighestFrequencyShareDenominator = 20;

    explicit Synthesizer(int sampleRateHz);

    int sampleRateHz() const { return sampleRateHz_; }
    // The clock time that sample 0 stands for. Tones already scheduled keep their samples.
    void setOrigin(Nanoseconds clockTimeOfSampleZero) { origin_ = clockTimeOfSampleZero; }
    // The sample that a clock time falls on, rounded to the nearest (halves up).
    std::int64_t sampleIndexAt(Nanoseconds clockTime) const;
    // The clock time that a sample stands for, to the nanosecond below.
    Nanoseconds clockTimeOf(std::int64_t sampleIndex) const;

    // Tones must come in timeline order. One that comes after its place has been rendered
    // loses the part already gone.
    void schedule(const ScheduledTone& tone);
    // The tone sounding at this moment stops there; later ones are dropped.
    void stopAt(Nanoseconds moment);

    // The next `count` samples.
    void render(float* out, std::size_t count);
    std::int64_t nextSampleIndex() const { return position_; }
    // Nothing is waiting to sound and the last edge has died away.
    bool idle() const { return pending_.empty() && position_ >= quietFrom_; }

  private:
    // A tone in sample terms. Its edges are counted from `phaseOriginSample` so that each is
    // placed from the tone's own start, never by adding half periods up.
    struct PendingTone {
        std::int64_t phaseOriginSample = 0;
        std::int64_t firstSample = 0;
        std::int64_t endSample = 0;
        int frequencyHz = 0;  // 0 for a tone that sounds as silence
        std::int64_t nextEdge = 1;
        double level = 0.0;
        bool started = false;
    };

    static constexpr std::size_t kChunkSamples = 256;
    static constexpr std::size_t kRingSamples = 512;

    // Moves a tone's start to `sample`, with the level and next edge it has there.
    void startLateAt(PendingTone& tone, std::int64_t sample) const;
    // Where a tone's edge lies, in samples after the tone's start.
    double edgeOffset(const PendingTone& tone, std::int64_t edge) const;
    // Emits every step that lies before `frontierSample`.
    void emitStepsBefore(std::int64_t frontierSample);
    void emitStep(std::int64_t baseSample, double fraction, double height);

    int sampleRateHz_;
    Nanoseconds origin_ = 0;
    std::deque<PendingTone> pending_;
    // Steps are laid into these rings ahead of the output, since a band-limited step starts
    // rising before its position: the plain staircase, and the step's smooth correction to it.
    std::array<double, kRingSamples> levelChange_{};
    std::array<double, kRingSamples> correction_{};
    double level_ = 0.0;
    std::int64_t position_ = 0;
    // Every step before this sample has been laid into the rings.
    std::int64_t frontier_ = 0;
    std::int64_t quietFrom_ = 0;
};

}  // namespace platform
