#pragma once

#include <string>
#include <variant>

#include "platform/time/clock.h"
#include "recording/recording_format.h"

namespace session {

// How far a replay being watched has come through its recording's keys.
struct KeysTaken {
    int given = 0;
    platform::Nanoseconds lastTakenAt = 0;
    bool waiting = false;  // for key `given + 1`

    // The key the replay stands at: the one the game waits for, or the last one it took.
    int here() const { return waiting ? given + 1 : given; }
};

// Where the replay ended, or was left: the key, the time and the summary its last words say.
struct TheEnd {
    int key = 0;
    platform::Nanoseconds time = 0;
    std::string summary;
};

inline int keysIn(const platform::Recording& recording) {
    int keys = 0;
    for (const platform::RecordedEvent& event : recording.events) {
        keys += std::holds_alternative<platform::RecordedKey>(event.what) ? 1 : 0;
    }
    return keys;
}

}  // namespace session
