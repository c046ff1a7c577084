#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace session {

// Where a watcher's ] and [ stop in a replay, by the key waited for, as far as the replay has
// come: a turn's prompt, a superpower's show, the key before a game's end screen and a game's
// first key. One byte a key of the recording.
class ReplayStops {
  public:
    explicit ReplayStops(int keys) : stops_(static_cast<std::size_t>(keys) + 2) {}

    // Records a stop at the wait for key `key`; false if it was known already.
    bool note(int key);
    bool at(int key) const {
        return key >= 0 && static_cast<std::size_t>(key) < stops_.size() &&
               stops_[static_cast<std::size_t>(key)] != 0;
    }
    // The last stop before the wait for key `key`, or the first key.
    int before(int key) const;
    // The next stop known after the wait for key `key`, or none yet.
    std::optional<int> knownAfter(int key) const;

  private:
    std::vector<char> stops_;
};

}  // namespace session
