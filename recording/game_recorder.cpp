/*
 * Writes the header line on construction, then one line for each key or reading that the two
 * wrappers pass through to the game.
 */
#include "recording/game_recorder.h"

namespace platform {

GameRecorder::GameRecorder(RecordingSink& sink, Clock& clock, const RecordingHeader& header)
    : sink_(sink), clock_(clock), start_(clock.now()) {
    sink_.writeLine(headerLine(header));
}

void GameRecorder::timeOfDayRead(const TimeOfDay& reading) {
    sink_.writeLine(timeOfDayLine(reading));
}

void GameRecorder::keyTaken(const Key& key) {
    sink_.writeLine(keyLine({key, clock_.now() - start_}));
}

Key RecordingTerminal::waitForKey() {
    Key key = player_.waitForKey();
    // Recorded before the game sees the key, so a crash while it is handled still leaves it in the
    // recording.
    recorder_.keyTaken(key);
    return key;
}

TimeOfDay RecordingTimeOfDay::now() {
    const TimeOfDay reading = source_.now();
    recorder_.timeOfDayRead(reading);
    return reading;
}

}  // namespace platform
