#pragma once

#include <functional>
#include <optional>

#include "platform/sound/tone_sink.h"
#include "platform/time/clock.h"

namespace platform {

// The queue of tones and notes, kept as a timeline on the monotonic clock. The game's pace
// comes from here and only here: a tone waits for the end of the one before it on the
// timeline, whatever the sound device is doing. The timeline is absolute through a scene: once
// the game has waited on its own schedule (for a tone, a tune or a scroll hold), the next tone
// goes at its place on the timeline however late the wake-up came, so that a late wake-up
// never moves the rest of the scene. Only a wait for the player starts the timeline afresh.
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

    // The game has waited until `deadline` on its own schedule outside the queue (a scroll
    // hold): a tone asked for after it goes no earlier than there, and no later either.
    void waitedUntil(Nanoseconds deadline);
    // The game has waited for the player: the next tone starts when it is asked for.
    void waitedForPlayer() { lastWake_.reset(); }

    // Where the timeline stands: what a replay keeps to take a game up again from there.
    struct Timeline {
        Nanoseconds end = 0;
        std::optional<Nanoseconds> lastWake;
    };
    Timeline timeline() const { return {timelineEnd_, lastWake_}; }
    void resumeTimeline(const Timeline& timeline) {
        timelineEnd_ = timeline.end;
        lastWake_ = timeline.lastWake;
    }
    // Called before the queue makes the game wait, so the display shows what has been drawn.
    void setBeforeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }

  private:
    Nanoseconds nextStart();

    Clock& clock_;
    ToneSink& sink_;
    Nanoseconds timelineEnd_ = 0;
    // The deadline of the game's last wait on its own schedule, since it last waited for the
    // player.
    std::optional<Nanoseconds> lastWake_;
    std::function<void()> beforeWait_;
};

}  // namespace platform
