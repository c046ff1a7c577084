#pragma once

#include <optional>

#include "platform/time/clock.h"
#include "session/kept_game_starts.h"
#include "session/replay_stops.h"

namespace session {

// Where a replay being watched can go, and where it is going: the stops its ] and [ go to and
// the game starts it can be taken up again from, as far as the replay has come, and the seek
// under way, if any. A seek makes its way to a key (or to the next stops) silent, undrawn and
// at once: its own time jumps to each deadline the game sleeps to.
class ReplaySeek {
  public:
    // A seek for the next stop, wherever it is.
    static constexpr int kNextStop = -1;

    explicit ReplaySeek(int keys) : stops_(keys) {}

    bool underWay() const { return underWay_; }
    // The game's time on the way.
    platform::Nanoseconds time() const { return time_; }
    void skipTo(platform::Nanoseconds deadline);
    bool arrivesPaused() const { return arrivePaused_; }

    // On to the wait for key `target` (or to the next stop) from the wait for key `from`, the
    // game's time standing at `gameTime` if no seek was under way.
    void forwardTo(int target, int from, bool arrivePaused, platform::Nanoseconds gameTime);
    // A ] while a seek for the next stops is under way: one more.
    bool forTheNextStops() const { return underWay_ && target_ == kNextStop; }
    void oneStopFurther() { ++stopsLeft_; }
    // The key a seek under way to a key is going to; `here` if none is.
    int keyGoneTo(int here) const;
    void finish() { underWay_ = false; }

    // The game waits for key `key` (where a turn begins, as its screen shows it, or not):
    // whether the seek under way has come where it was going.
    bool arrivesAtTheWaitFor(int key, bool whereATurnBegins);
    // A game begins after `keysTaken` keys: the key before it, on which the last game's end
    // screen followed, is a stop. True if that is where a seek for the next stop was going:
    // known only once passed, it is to be come back to.
    bool passedTheEndScreensStop(int keysTaken);

    std::optional<int> knownStopAfter(int key) const { return stops_.knownAfter(key); }
    int stopBefore(int key) const { return stops_.before(key); }
    KeptGameStarts& gameStarts() { return gameStarts_; }

    // Played again from the start (to `target`, if any), or from a game start kept before it.
    void playAgainTo(int target, bool arrivePaused, platform::Nanoseconds fromGameTime);

  private:
    // A seek for the next stops has come to one: there, or on to the next if more were asked.
    bool passesAStop(int key);

    ReplayStops stops_;
    KeptGameStarts gameStarts_;
    bool firstWaitOfGame_ = false;

    bool underWay_ = false;
    int target_ = 0;
    int from_ = 0;
    int stopsLeft_ = 0;  // of a seek for the next stops
    bool arrivePaused_ = true;
    platform::Nanoseconds time_ = 0;
};

}  // namespace session
