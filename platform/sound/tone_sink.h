#pragma once

#include "platform/time/clock.h"

namespace platform {

// One tone placed on the timeline: it sounds from `start` for `durationSubTicks`. Frequency 0 is
// a silent pause, which is still passed on so that a log shows the whole timeline.
struct ScheduledTone {
    int frequencyHz = 0;
    Nanoseconds start = 0;
    int durationSubTicks = 0;

    Nanoseconds end() const { return start + durationSubTicks * kNanosecondsPerSubTick; }
    bool operator==(const ScheduledTone&) const = default;
};

// Where tones go once the queue has placed them: the synthesizer and sound device in play, a
// log in tests, nowhere when there is no sound.
class ToneSink {
  public:
    virtual ~ToneSink() = default;
    // A tone starts at its place on the timeline; tones arrive in timeline order.
    virtual void play(const ScheduledTone& tone) = 0;
    // Any tone still sounding at this moment falls silent, and later ones are dropped.
    virtual void stopAt(Nanoseconds moment) = 0;
    // The game is held (suspended, or its terminal too small): the sound stops where it is,
    // and goes on from there on resume, as the timeline does.
    virtual void pause() {}
    virtual void resume() {}
};

class SilentToneSink : public ToneSink {
  public:
    void play(const ScheduledTone&) override {}
    void stopAt(Nanoseconds) override {}
};

}  // namespace platform
