#include "platform/sound/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/sound/band_limited_step.h"

namespace platform {
namespace {

constexpr int kHalfWidth = BandLimitedStep::kHalfWidthSamples;

std::int64_t floorDivide(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1
                                                                                  : quotient;
}

}  // namespace

Synthesizer::Synthesizer(int sampleRateHz) : sampleRateHz_(sampleRateHz) {
    BandLimitedStep::shared();  // built here rather than in the first sound callback
}

std::int64_t Synthesizer::sampleIndexAt(Nanoseconds clockTime) const {
    // Whole seconds and the rest apart, so that the product stays exact after days of play.
    const Nanoseconds sinceOrigin = clockTime - origin_;
    const std::int64_t seconds = floorDivide(sinceOrigin, kNanosecondsPerSecond);
    const std::int64_t rest = sinceOrigin - seconds * kNanosecondsPerSecond;
    return seconds * sampleRateHz_ +
           (2 * rest * sampleRateHz_ + kNanosecondsPerSecond) / (2 * kNanosecondsPerSecond);
}

Nanoseconds Synthesizer::clockTimeOf(std::int64_t sampleIndex) const {
    const std::int64_t seconds = floorDivide(sampleIndex, sampleRateHz_);
    const std::int64_t rest = sampleIndex - seconds * sampleRateHz_;
    return origin_ + seconds * kNanosecondsPerSecond + rest * kNanosecondsPerSecond / sampleRateHz_;
}

void Synthesizer::schedule(const ScheduledTone& tone) {
    PendingTone pending;
    // Start and end are each rounded from their own time, so back-to-back tones meet exactly
    // and a run of tones never gathers rounding error.
    pending.phaseOriginSample = sampleIndexAt(tone.start);
    pending.firstSample = pending.phaseOriginSample;
    pending.endSample = sampleIndexAt(tone.end());
    if (tone.frequencyHz > 0 && std::int64_t{tone.frequencyHz} * kHighestFrequencyShareDenominator <
                                    std::int64_t{sampleRateHz_} * kHighestFrequencyShareNumerator) {
        pending.frequencyHz = tone.frequencyHz;
        pending.level = kAmplitude;
    }
    // The queue never overlaps tones; if one did, the earlier gives way where it can.
    while (!pending_.empty() && pending_.back().endSample > pending.firstSample) {
        PendingTone& previous = pending_.back();
        const std::int64_t newEnd =
            previous.started ? std::max(pending.firstSample, frontier_) : pending.firstSample;
        if (newEnd <= previous.firstSample) {
            pending_.pop_back();
            continue;
        }
        previous.endSample = newEnd;
        break;
    }
    std::int64_t earliest = position_;
    if (!pending_.empty()) {
        earliest = std::max(earliest, pending_.back().endSample);
    }
    if (pending.firstSample < earliest) {
        startLateAt(pending, earliest);
    }
    if (pending.endSample > pending.firstSample) {
        pending_.push_back(pending);
    }
}

void Synthesizer::stopAt(Nanoseconds moment) {
    // Steps before the frontier are already laid down, so the stop cannot come before it.
    const std::int64_t stopSample = std::max(sampleIndexAt(moment), frontier_);
    while (!pending_.empty() && !pending_.back().started &&
           pending_.back().firstSample >= stopSample) {
        pending_.pop_back();
    }
    for (PendingTone& tone : pending_) {
        tone.endSample = std::min(tone.endSample, stopSample);
    }
}

void Synthesizer::render(float* out, std::size_t count) {
    constexpr std::size_t kRingMask = kRingSamples - 1;
    while (count > 0) {
        const std::size_t chunk = std::min(count, kChunkSamples);
        // A step reaches kHalfWidth samples before its position, so the steps up to that far
        // past this chunk must be in the rings before the chunk is read out.
        frontier_ = std::max(frontier_, position_ + static_cast<std::int64_t>(chunk) + kHalfWidth);
        emitStepsBefore(frontier_);
        for (std::size_t index = 0; index < chunk; ++index) {
            const std::size_t slot = (static_cast<std::size_t>(position_) + index) & kRingMask;
            level_ += levelChange_[slot];
            out[index] = static_cast<float>(level_ + correction_[slot]);
            levelChange_[slot] = 0.0;
            correction_[slot] = 0.0;
        }
        position_ += static_cast<std::int64_t>(chunk);
        out += chunk;
        count -= chunk;
    }
}

void Synthesizer::startLateAt(PendingTone& tone, std::int64_t sample) const {
    tone.firstSample = sample;
    if (tone.frequencyHz == 0) {
        return;
    }
    // The first edge at or after the new start, found from the tone's own start as always.
    auto edgeSample = [&](std::int64_t edge) {
        return tone.phaseOriginSample +
               static_cast<std::int64_t>(std::floor(edgeOffset(tone, edge)));
    };
    std::int64_t edge = std::max<std::int64_t>(
        1, static_cast<std::int64_t>(static_cast<double>(sample - tone.phaseOriginSample) * 2.0 *
                                     tone.frequencyHz / sampleRateHz_));
    while (edge > 1 && edgeSample(edge - 1) >= sample) {
        --edge;
    }
    while (edgeSample(edge) < sample) {
        ++edge;
    }
    tone.nextEdge = edge;
    tone.level = (edge - 1) % 2 == 0 ? kAmplitude : -kAmplitude;
}

double Synthesizer::edgeOffset(const PendingTone& tone, std::int64_t edge) const {
    // Edge k of a tone lies k half periods after its start: k x rate / (2 x frequency), with
    // k x rate kept an exact integer.
    return static_cast<double>(edge * sampleRateHz_) / (2.0 * tone.frequencyHz);
}

void Synthesizer::emitStepsBefore(std::int64_t frontierSample) {
    while (!pending_.empty()) {
        PendingTone& tone = pending_.front();
        if (!tone.started) {
            if (tone.firstSample >= frontierSample) {
                return;
            }
            emitStep(tone.firstSample, 0.0, tone.level);
            tone.started = true;
        }
        if (tone.frequencyHz != 0) {
            for (;;) {
                const double offset = edgeOffset(tone, tone.nextEdge);
                const double whole = std::floor(offset);
                const std::int64_t base = tone.phaseOriginSample + static_cast<std::int64_t>(whole);
                if (base >= tone.endSample) {
                    break;
                }
                if (base >= frontierSample) {
                    return;
                }
                emitStep(base, offset - whole, -2.0 * tone.level);
                tone.level = -tone.level;
                ++tone.nextEdge;
            }
        }
        if (tone.endSample >= frontierSample) {
            return;
        }
        // A tone that stops mid-cycle ends on a step like any edge, so it is band-limited too.
        emitStep(tone.endSample, 0.0, -tone.level);
        pending_.pop_front();
    }
}

void Synthesizer::emitStep(std::int64_t baseSample, double fraction, double height) {
    if (height == 0.0) {
        return;
    }
    constexpr std::size_t kRingMask = kRingSamples - 1;
    const BandLimitedStep& step = BandLimitedStep::shared();
    // The staircase jumps at the first sample at or after the step; a step that comes too late
    // for that sample jumps at the next one still to be rendered.
    const std::int64_t jumpSample = fraction > 0.0 ? baseSample + 1 : baseSample;
    if (jumpSample < position_) {
        level_ += height;
    } else {
        levelChange_[static_cast<std::size_t>(jumpSample) & kRingMask] += height;
    }
    for (int offset = -kHalfWidth; offset <= kHalfWidth; ++offset) {
        const std::int64_t sample = baseSample + offset;
        if (sample < position_) {
            continue;
        }
        const double fromStep = offset - fraction;
        const double staircase = fromStep >= 0.0 ? 1.0 : 0.0;
        correction_[static_cast<std::size_t>(sample) & kRingMask] +=
            height * (step.at(fromStep) - staircase);
    }
    quietFrom_ = std::max(quietFrom_, baseSample + kHalfWidth + 1);
}

}  // namespace platform
