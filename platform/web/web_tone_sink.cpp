#include "platform/web/web_tone_sink.h"

#include <algorithm>

#include "platform/sound/band_limited_step.h"

namespace platform::web {
namespace {

// A run's first sample lies this long before its first tone, so that the tone's first edge
// rises in full.
constexpr Nanoseconds kRunLead = 2'000'000;
// The flush comes this long after the last tone's end: just past the tone queue's 5 ms in which
// a next tone still joins it back to back, and well inside the page's lead of 20 ms, so that
// the last edges reach the output before their time.
constexpr Nanoseconds kFlushDelay = 6'000'000;
// A band-limited edge rings this far either side of its place, so the next tone's first edge
// reaches back this far into the tone before it.
constexpr int kTailSamples = BandLimitedStep::kHalfWidthSamples;

}  // namespace

WebToneSink::WebToneSink(SampleOutput& output, int sampleRateHz, std::size_t largestBufferSamples)
    : output_(output), sampleRateHz_(sampleRateHz), largestBufferSamples_(largestBufferSamples) {
    // The edges' table takes tens of milliseconds to build in the browser: built now, not
    // between the first tone's place on the timeline and its run's place on the output.
    BandLimitedStep::shared();
}

void WebToneSink::play(const ScheduledTone& tone) {
    const bool quietBefore =
        !synthesizer_ || (synthesizer_->idle() &&
                          synthesizer_->clockTimeOf(synthesizer_->nextSampleIndex()) < tone.start);
    if (quietBefore) {
        synthesizer_ = std::make_unique<Synthesizer>(sampleRateHz_);
        const Nanoseconds origin = tone.start - kRunLead;
        synthesizer_->setOrigin(origin);
        output_.beginRun(origin);
    }
    synthesizer_->schedule(tone);
    // The next tone can start no earlier than this one ends, so everything up to this tone's
    // last edges is final.
    renderUpTo(synthesizer_->sampleIndexAt(tone.end()) - kTailSamples);
    output_.flushAt(tone.end() + kFlushDelay);
}

void WebToneSink::stopAt(Nanoseconds moment) {
    if (!synthesizer_) {
        return;
    }
    synthesizer_->stopAt(moment);
    output_.stopAt(synthesizer_->sampleIndexAt(moment));
}

void WebToneSink::flush() {
    if (!synthesizer_) {
        return;
    }
    while (!synthesizer_->idle()) {
        renderUpTo(synthesizer_->nextSampleIndex() + kTailSamples);
    }
}

void WebToneSink::renderUpTo(std::int64_t sample) {
    while (synthesizer_->nextSampleIndex() < sample) {
        const std::int64_t first = synthesizer_->nextSampleIndex();
        auto count = static_cast<std::size_t>(sample - first);
        if (largestBufferSamples_ > 0) {
            count = std::min(count, largestBufferSamples_);
        }
        buffer_.resize(count);
        synthesizer_->render(buffer_.data(), buffer_.size());
        output_.play(first, buffer_.data(), buffer_.size());
    }
}

}  // namespace platform::web
