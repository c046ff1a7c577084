#pragma once

#include <vector>

#include "platform/tone_sink.h"

namespace platform::testing {

// One entry of the recorded timeline, in the tone queue's own units.
struct LoggedTone {
    int frequencyHz = 0;
    std::int64_t startSubTicks = 0;
    int durationSubTicks = 0;

    bool operator==(const LoggedTone&) const = default;
};

// Records every tone placed on the timeline, silent pauses included.
class ToneLog : public ToneSink {
  public:
    void play(const ScheduledTone& tone) override {
        tones_.push_back(
            {tone.frequencyHz, tone.start / kNanosecondsPerSubTick, tone.durationSubTicks});
    }
    void stopAt(Nanoseconds) override {}

    const std::vector<LoggedTone>& tones() const { return tones_; }
    void clear() { tones_.clear(); }
    // The sum of all durations in sub-ticks.
    std::int64_t totalSubTicks() const {
        std::int64_t total = 0;
        for (const auto& tone : tones_) {
            total += tone.durationSubTicks;
        }
        return total;
    }

  private:
    std::vector<LoggedTone> tones_;
};

}  // namespace platform::testing
