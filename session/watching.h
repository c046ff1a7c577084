#pragma once

// Watching a replay as a film, the same in both editions: the keys that pause it, step it a key
// at a time, jump a turn, change its speed and go back, and the one line that says where it
// stands. The editions hand the watcher's keys over and show the line in their own way.

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "platform/keys/key.h"
#include "platform/time/clock.h"

namespace session {

// A replay's pace as a fraction of the pace it was played at.
struct ReplaySpeed {
    int times = 1;
    int parts = 1;  // 1/4 is {1, 4}

    bool operator==(const ReplaySpeed&) const = default;
    bool isRealTime() const { return times == parts; }
    // Speeds compared without rounding.
    bool fasterThan(const ReplaySpeed& other) const {
        return static_cast<long long>(times) * other.parts >
               static_cast<long long>(other.times) * parts;
    }
};

// Room for every key a watcher can type or paste between two looks: a replay's keys come from
// its recording, so the edition's typeahead holds the watcher's, and far more than the game's 15.
inline constexpr std::size_t kWatcherKeys = 4096;

// The speeds + and - go through, slowest first.
inline constexpr std::array<ReplaySpeed, 7> kWatchingSpeeds = {
    ReplaySpeed{1, 4}, ReplaySpeed{1, 2}, ReplaySpeed{1, 1}, ReplaySpeed{2, 1},
    ReplaySpeed{4, 1}, ReplaySpeed{8, 1}, ReplaySpeed{16, 1}};

// The next speed up or down the ladder from this one; the same speed past either end.
ReplaySpeed fasterSpeed(const ReplaySpeed& speed);
ReplaySpeed slowerSpeed(const ReplaySpeed& speed);

enum class WatchCommand {
    none,          // a key that is not a watching key: ignored
    pauseOrPlay,   // Space
    stepForward,   // . or Right
    stepBack,      // , or Left
    nextTurn,      // ]
    previousTurn,  // [
    faster,        // + (or =)
    slower,        // -
    restart,       // Home
    leave,         // q or Escape
    goToKey,       // the page's scrubber: see goToKeyRequest
};
WatchCommand watchCommandOf(const platform::Key& key);

// The page's scrubber asks for a key by number as a key of its own, longer than any key a
// keyboard makes, so that it comes in order with the watcher's other keys.
platform::Key goToKeyRequest(int key);
// The key a go-to request asks for.
int keyWantedBy(const platform::Key& request);

// Where the replay stands, for the one-line state.
struct WatchState {
    bool paused = false;
    bool ended = false;
    ReplaySpeed speed;
    int key = 0;   // the key the game waits for, or took last, counted from 1
    int keys = 0;  // the recording's keys
    platform::Nanoseconds gameTime = 0;
    // At the end: how many keys in how long, as the replay's last words say it.
    std::string summary;

    bool operator==(const WatchState&) const = default;
};

// "Paused, key 12 of 92, 0:31", "Speed 1/4, ...", "End, key 92 of 92, 1:02".
std::string watchStateLine(const WatchState& state);

// What an edition does for a watched replay.
class Watcher {
  public:
    static constexpr platform::Nanoseconds kNoDeadline =
        std::numeric_limits<platform::Nanoseconds>::max();
    virtual ~Watcher() = default;
    // The next key the watcher presses before `deadline` on the edition's own clock, waiting
    // for it until then (for ever, with kNoDeadline); nothing once the deadline has come.
    virtual std::optional<platform::Key> keyBefore(platform::Nanoseconds deadline) = 0;
    // A key the watcher has pressed by now, without waiting: asked while the replay plays on
    // late or makes its way to a key, so that the watcher's keys come before the recording's
    // however many those are. The page gives its main thread a turn here now and then.
    virtual std::optional<platform::Key> keyNow() = 0;
    // Where the replay stands, whenever that changes.
    virtual void showState(const WatchState& state) { (void)state; }
};

}  // namespace session
