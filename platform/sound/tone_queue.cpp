#include "platform/sound/tone_queue.h"

#include <algorithm>

#include "platform/base/program_end.h"
#include "platform/base/rounding.h"

namespace platform {
namespace {

// A tone asked for this soon after the last one ended, with no wait between, still joins it
// back to back, at its exact place on the timeline: the game's drawing between two tones must
// not make a scene drift. The sound device runs further behind than this, so it still plays
// such a tone from its first sample.
constexpr Nanoseconds kJoinTolerance = 5 * 1'000'000;

bool isLegalFrequency(int frequencyHz) {
    return frequencyHz == 0 || (frequencyHz >= 37 && frequencyHz <= 32767);
}

}  // namespace

int ToneQueue::subTicksForTicks(double ticks) {
    if (!(ticks >= 0.0) || ticks >= 65536.0) {
        throw IllegalFunctionCall();
    }
    return static_cast<int>(
        std::min<std::int64_t>(roundHalfEvenWide(ticks * kSubTicksPerTick), 65535));
}

void ToneQueue::tone(int frequencyHz, double ticks) {
    if (!isLegalFrequency(frequencyHz)) {
        throw IllegalFunctionCall();
    }
    const int durationSubTicks = subTicksForTicks(ticks);
    if (durationSubTicks == 0) {
        const Nanoseconds now = clock_.now();
        timelineEnd_ = std::min(timelineEnd_, now);
        lastWake_.reset();
        sink_.stopAt(now);
        return;
    }
    waitUntilDrained();
    queue(frequencyHz, durationSubTicks);
}

void ToneQueue::queue(int frequencyHz, int durationSubTicks) {
    const ScheduledTone scheduled{frequencyHz, nextStart(), durationSubTicks};
    timelineEnd_ = scheduled.end();
    sink_.play(scheduled);
}

void ToneQueue::waitUntilDrained() {
    if (clock_.now() < timelineEnd_) {
        if (beforeWait_) {
            beforeWait_();
        }
        clock_.sleepUntil(timelineEnd_);
        lastWake_ = timelineEnd_;
    }
}

void ToneQueue::waitedUntil(Nanoseconds deadline) {
    lastWake_ = std::max(lastWake_.value_or(deadline), deadline);
}

Nanoseconds ToneQueue::nextStart() {
    if (lastWake_.has_value()) {
        // At its place after the wait, wherever the game's wake-up left the clock.
        return std::max(timelineEnd_, *lastWake_);
    }
    const Nanoseconds now = clock_.now();
    return now <= timelineEnd_ + kJoinTolerance ? timelineEnd_ : now;
}

}  // namespace platform
