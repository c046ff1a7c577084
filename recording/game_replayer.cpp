/*
 * Plays a recording back by answering the game's requests from one list of events. Keys and times
 * of day both go through `take`, which moves a shared index forward, so the game must ask in the
 * recorded order. Running out of events, or asking for the other kind, ends the replay with an
 * exception.
 */
#include "recording/game_replayer.h"

#include <variant>

#include "platform/screen/text_colours.h"

namespace platform {

GameReplayer::GameReplayer(const Recording& recording, Clock& clock)
    : recording_(recording), clock_(clock), start_(clock.now()) {
    // Walks the whole list up front, so the play time is known before any key is replayed. The
    // last key wins, and a recording with no keys leaves 0.
    for (const RecordedEvent& event : recording_.events) {
        if (const auto* key = std::get_if<RecordedKey>(&event.what)) {
            lastKeyTime_ = key->sinceStart;
        }
    }
}

RecordedEvent GameReplayer::take(bool wantKey) {
    if (nextEvent_ >= recording_.events.size()) {
        throw RecordingEnded();
    }
    RecordedEvent event = recording_.events[nextEvent_];
    const bool isKey = std::holds_alternative<RecordedKey>(event.what);
    if (isKey != wantKey) {
        throw ReplayDiverged(
            event.lineNumber,
            std::string("the game went another way than the recorded one here: it asked for ") +
                (wantKey ? "a key where the recording has a time of day"
                         : "the time of day where the recording has a key") +
                " (the recording was made by kazootron " + recording_.header.gameVersion + ")");
    }
    // Moved on only after both checks, so a request that throws leaves the position at the event
    // it failed on.
    ++nextEvent_;
    return event;
}

Key GameReplayer::nextKey() {
    const RecordedKey key = std::get<RecordedKey>(take(true).what);
    // The moment is counted from `start_` and not from the key before, so small delays between
    // keys do not add up.
    clock_.sleepUntil(start_ + key.sinceStart);
    ++keysReplayed_;
    return key.key;
}

TimeOfDay GameReplayer::nextTimeOfDay() {
    return std::get<TimeOfDay>(take(false).what);
}

Key ReplayTerminal::waitForKey() {
    // Calling an empty std::function throws, and the constructor's default is an empty one.
    if (ignorePlayersKeys_) {
        ignorePlayersKeys_();
    }
    return replayer_.nextKey();
}

std::string GameReplayer::endSummary() const {
    return endOfRecordingSummary(keysReplayed_, lastKeyTime_, recording_.cutShortLine);
}

std::string endOfRecordingSummary(int keys, Nanoseconds playTime, int cutShortLine) {
    const long long seconds = playTime / kNanosecondsPerSecond;
    // Padded to two digits: 125 seconds of play reads 2:05.
    const std::string secondsText = (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
    const std::string cut =
        cutShortLine == 0 ? "" : ", cut at line " + std::to_string(cutShortLine);
    return "End of the recording" + cut + ": " + std::to_string(keys) +
           (keys == 1 ? " key in " : " keys in ") + std::to_string(seconds / 60) + ":" +
           secondsText + ".";
}

std::string endOfRecordingLine(int keys, Nanoseconds playTime, int cutShortLine) {
    return endOfRecordingSummary(keys, playTime, cutShortLine) + " Press a key to leave.";
}

void ReplayTerminal::stopAtEnd(const ScreenModel& lastPicture, int row) {
    ScreenModel shown = lastPicture;
    shown.writeWholeRow(row,
                        endOfRecordingLine(replayer_.keysReplayed(), replayer_.lastKeyTime(),
                                           replayer_.cutShortLine()),
                        colours::kWhite, colours::kBlack);
    if (ignorePlayersKeys_) {
        ignorePlayersKeys_();
    }
    display_.present(shown);
    display_.waitForKey();
}

}  // namespace platform
