/*
 * Keeps a bounded, ordered list of game starts; the caller asks wanted before keep, which does not
 * check.
 */
#include "session/kept_game_starts.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace session {

bool KeptGameStarts::wanted(int keysTaken) const {
    return starts_.empty() || (keysTaken > starts_.back().keysTaken &&
                               keysTaken >= starts_.back().keysTaken + spacing_);
}

void KeptGameStarts::keep(GameStart start) {
    // The even places stay, so 1024 starts become 512 before the new one joins; spacing goes 0, 1,
    // 2, 4.
    if (starts_.size() == kMost) {
        std::vector<GameStart> kept;
        for (std::size_t i = 0; i < starts_.size(); i += 2) {
            kept.push_back(std::move(starts_[i]));
        }
        starts_ = std::move(kept);
        spacing_ = std::max(1, spacing_ * 2);
    }
    starts_.push_back(std::move(start));
}

const GameStart* KeptGameStarts::lastBefore(int key) const {
    // Relies on ascending key counts: with starts at 0, 3 and 5, key 5 gives 3. The next keep may
    // invalidate the pointer.
    const auto after =
        std::partition_point(starts_.begin(), starts_.end(),
                             [&](const GameStart& start) { return start.keysTaken < key; });
    return after == starts_.begin() ? nullptr : &*std::prev(after);
}

}  // namespace session
