#pragma once

#include "platform/sound/tone_sink.h"
#include "session/replay_seek.h"
#include "session/watching_clock.h"

namespace session {

// The tones of a replay being watched, heard only at the pace they were played at and never on
// the way to a key, each placed on the edition's timeline where the watching clock has the
// game's moment.
class ReplayTones : public platform::ToneSink {
  public:
    ReplayTones(platform::ToneSink& edition, const WatchingClock& clock, const ReplaySeek& seek)
        : edition_(edition), clock_(clock), seek_(seek) {}

    void play(const platform::ScheduledTone& tone) override {
        if (heard()) {
            platform::ScheduledTone moved = tone;
            moved.start += clock_.editionLead();
            edition_.play(moved);
        }
    }
    void stopAt(platform::Nanoseconds moment) override {
        if (heard()) {
            edition_.stopAt(moment + clock_.editionLead());
        }
    }
    void pause() override { edition_.pause(); }
    void resume() override { edition_.resume(); }

  private:
    bool heard() const { return !seek_.underWay() && clock_.speed().isRealTime(); }

    platform::ToneSink& edition_;
    const WatchingClock& clock_;
    const ReplaySeek& seek_;
};

}  // namespace session
