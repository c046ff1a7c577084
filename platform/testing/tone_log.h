#pragma once

#include <functional>
#include <vector>

#include "platform/sound/tone_sink.h"

namespace platform::testing {

// One entry of the recorded timeline, in the tone queue's own units.
struct LoggedTone {
    int frequencyHz = 0;
    std::int64_t startSubTicks = 0;
    int durationSubTicks = 0;

    bool operator==(const LoggedTone&) const = default;
};

// The sum of the tones' durations in sub-ticks, silent pauses included.
inline std::int64_t totalSubTicks(const std::vector<LoggedTone>& tones) {
    std::int64_t total = 0;
    for (const auto& tone : tones) {
        total += tone.durationSubTicks;
    }
    return total;
}

// Records every tone placed on the timeline, silent pauses included.
class ToneLog : public ToneSink {
  public:
    void play(const ScheduledTone& tone) override {
        tones_.push_back(
            {tone.frequencyHz, tone.start / kNanosecondsPerSubTick, tone.durationSubTicks});
        if (listener_) {
            listener_(tones_.back());
        }
    }
    // Told of every tone as it is placed, while the game stands at that point of its scene.
    void setListener(std::function<void(const LoggedTone&)> listener) {
        listener_ = std::move(listener);
    }
    void stopAt(Nanoseconds) override {}
    void pause() override { paused_ = true; }
    void resume() override { paused_ = false; }
    bool paused() const { return paused_; }

    const std::vector<LoggedTone>& tones() const { return tones_; }
    void clear() { tones_.clear(); }
    // The sum of all durations in sub-ticks.
    std::int64_t totalSubTicks() const { return testing::totalSubTicks(tones_); }

  private:
    std::vector<LoggedTone> tones_;
    std::function<void(const LoggedTone&)> listener_;
    bool paused_ = false;
};

}  // namespace platform::testing
