#pragma once

#include <functional>

#include "platform/sound/tone_sink.h"
#include "platform/time/clock.h"

namespace platform {

// The queue of tones and notes, kept as a timeline on the monotonic clock. The game's pace
// comes from here and only here: a tone waits for the end of the one before it on the
// timeline, whatever the sound device is doing.
class ToneQueue {
  public:
    ToneQueue(Clock& clock, ToneSink& sink) : clock_(clock), sink_(sink) {}

    // Sub-ticks that `ticks` clock ticks sound for: roundHalfEven(ticks x 22), at most 65535.
    static int subTicksForTicks(double ticks);

    // Waits until no earlier tone is sounding, then starts this one and returns at once.
    // Frequency 0 is a pause; 37-32767 sound. Anything else, or a negative duration or one of
    // 65536 ticks or more, is an "Illegal function call". A duration of 0 stops the sound.
    void tone(int frequencyHz, double ticks);
    // Places a note right after whatever is queued, without waiting (music strings).
    void queue(int frequencyHz, int durationSubTicks);
    // Returns when the last queued tone has finished sounding.
    void waitUntilDrained();

    Nanoseconds timelineEnd() const { return timelineEnd_; }
    // Called before the queue makes the game wait, so the display shows what has been drawn.
    void setBeforeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }

  private:
    Nanoseconds nextStart();

    Clock& clock_;
    ToneSink& sink_;
    Nanoseconds timelineEnd_ = 0;
    std::function<void()> beforeWait_;
};

}  // namespace platform
