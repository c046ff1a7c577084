#pragma once

#include "platform/sound/tone_sink.h"
#include "platform/time/clock.h"
#include "session/watching.h"

namespace session {

// The time of a replay being watched, read off the edition's clock: from an anchor (a moment of
// the game's time and the edition's moment it stood there) it runs at the replay's speed, and
// while the watcher pauses it stands still, holding the edition's clock and its sound as a
// suspended game's are held.
class WatchingClock {
  public:
    WatchingClock(platform::Clock& edition, platform::ToneSink& sound, const ReplaySpeed& speed)
        : edition_(edition), sound_(sound), speed_(speed) {}

    // The game's time now.
    platform::Nanoseconds now();
    // The edition's moment at which the game's time reaches `gameMoment`, rounded up, at the
    // present speed.
    platform::Nanoseconds editionMomentOf(platform::Nanoseconds gameMoment) const;
    // How far the edition's time is ahead of the game's: a tone of the game sounds that much
    // later on the edition's timeline.
    platform::Nanoseconds editionLead() const { return anchorEdition_ - anchorGame_; }

    // The game's time goes on from `gameMoment`, from the edition's moment now; a pause
    // stands there.
    void goOnFrom(platform::Nanoseconds gameMoment);
    // From the game's start again, playing.
    void restart();

    bool paused() const { return paused_; }
    void setPaused(bool paused);
    const ReplaySpeed& speed() const { return speed_; }
    // A tone sped up or slowed down would be another pitch: one playing falls silent as the
    // speed leaves 1.
    void changeSpeed(const ReplaySpeed& speed);

  private:
    platform::Clock& edition_;
    platform::ToneSink& sound_;
    ReplaySpeed speed_;
    bool paused_ = false;
    platform::Nanoseconds pausedAt_ = 0;
    platform::Nanoseconds anchorGame_ = 0;
    platform::Nanoseconds anchorEdition_ = 0;
};

}  // namespace session
