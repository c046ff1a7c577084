/*
 * Turns the watcher's keys into commands and speeds, and a replay's state into a line of text. A
 * jump to a numbered key travels as a key itself: goToKeyRequest puts the number after a prefix,
 * watchCommandOf knows the request by that prefix, and keyWantedBy reads the number back.
 */
#include "session/watching.h"

namespace session {

ReplaySpeed fasterSpeed(const ReplaySpeed& speed) {
    // Relies on kWatchingSpeeds running from slowest to fastest; at the fastest the speed comes
    // back unchanged.
    for (const ReplaySpeed& step : kWatchingSpeeds) {
        if (step.fasterThan(speed)) {
            return step;
        }
    }
    return speed;
}

ReplaySpeed slowerSpeed(const ReplaySpeed& speed) {
    for (auto step = kWatchingSpeeds.rbegin(); step != kWatchingSpeeds.rend(); ++step) {
        if (speed.fasterThan(*step)) {
            return *step;
        }
    }
    return speed;
}

namespace {
// Built from single characters, since a string literal starting with a null would be taken as
// empty.
const platform::Key kGoToKeyPrefix{'\0', '\xFF', '#'};
}  // namespace

platform::Key goToKeyRequest(int key) {
    return kGoToKeyPrefix + std::to_string(key);
}

int keyWantedBy(const platform::Key& request) {
    int key = 0;
    // Stopping at 10,000,000 keeps the number within an int: the most it can reach is 99,999,999.
    // Further digits are ignored, so 123456789 gives 12345678.
    for (std::size_t i = kGoToKeyPrefix.size(); i < request.size() && key < 10'000'000; ++i) {
        if (request[i] < '0' || request[i] > '9') {
            return 0;
        }
        key = key * 10 + (request[i] - '0');
    }
    return key;
}

WatchCommand watchCommandOf(const platform::Key& key) {
    // The prefix alone, with no number after it, is no request.
    if (key.size() > kGoToKeyPrefix.size() && key.starts_with(kGoToKeyPrefix)) {
        return WatchCommand::goToKey;
    }
    if (key == " ") {
        return WatchCommand::pauseOrPlay;
    }
    if (key == "." || key == platform::specialKey('M')) {
        return WatchCommand::stepForward;
    }
    if (key == "," || key == platform::specialKey('K')) {
        return WatchCommand::stepBack;
    }
    if (key == "]") {
        return WatchCommand::nextTurn;
    }
    if (key == "[") {
        return WatchCommand::previousTurn;
    }
    if (key == "+" || key == "=") {
        return WatchCommand::faster;
    }
    if (key == "-") {
        return WatchCommand::slower;
    }
    if (key == platform::specialKey('G')) {
        return WatchCommand::restart;
    }
    if (key == "q" || key == "Q" || key == platform::kEscapeKey) {
        return WatchCommand::leave;
    }
    return WatchCommand::none;
}

std::string watchStateLine(const WatchState& state) {
    std::string pace;
    // The end is named even if the replay is also paused.
    if (state.ended) {
        pace = "End";
    } else if (state.paused) {
        pace = "Paused";
    } else if (state.speed.parts == 1) {
        pace = "Speed " + std::to_string(state.speed.times);
    } else {
        pace =
            "Speed " + std::to_string(state.speed.times) + "/" + std::to_string(state.speed.parts);
    }
    const long long seconds = state.gameTime / platform::kNanosecondsPerSecond;
    // Minutes are not carried into hours: 125 seconds give 2:05 and 3725 give 62:05.
    const long long secondsPast = seconds % 60;
    const std::string time = std::to_string(seconds / 60) + (secondsPast < 10 ? ":0" : ":") +
                             std::to_string(secondsPast);
    return pace + ", key " + std::to_string(state.key) + " of " + std::to_string(state.keys) +
           ", " + time;
}

}  // namespace session
