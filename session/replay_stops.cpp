/*
 * Keeps the stops as flags indexed by key and scans them for the nearest one either way.
 */
#include "session/replay_stops.h"

#include <algorithm>

namespace session {

bool ReplayStops::note(int key) {
    const auto at = static_cast<std::size_t>(key);
    if (key < 0 || at >= stops_.size() || stops_[at] != 0) {
        return false;
    }
    stops_[at] = 1;
    return true;
}

int ReplayStops::before(int key) const {
    // Capped at the table's size for a key past its end; the scan ends at 2 because 1 is the
    // answer anyway.
    for (int at = std::min(key, static_cast<int>(stops_.size())) - 1; at > 1; --at) {
        if (stops_[static_cast<std::size_t>(at)] != 0) {
            return at;
        }
    }
    return 1;
}

std::optional<int> ReplayStops::knownAfter(int key) const {
    // A negative key starts the scan at 0.
    for (auto at = static_cast<std::size_t>(std::max(key + 1, 0)); at < stops_.size(); ++at) {
        if (stops_[at] != 0) {
            return static_cast<int>(at);
        }
    }
    return std::nullopt;
}

}  // namespace session
