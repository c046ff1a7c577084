/*
 * Builds the endings: faultEnding sorts the exception in flight into a kind and its line, and
 * recordingStoppedLine words the notice for a recording that broke off.
 */
#include "session/ending.h"

#include <exception>
#include <utility>

#include "platform/base/program_end.h"
#include "platform/base/program_line.h"
#include "recording/game_replayer.h"
#include "recording/recording_format.h"

namespace session {

Ending ended(Ending::Kind kind, std::string line) {
    Ending ending;
    ending.kind = kind;
    ending.line = std::move(line);
    return ending;
}

Ending faultEnding(const std::string& recordingName) {
    try {
        // Rethrows the exception being handled so that its type can choose the handler; with none
        // in flight this would terminate the program. The general handler stands last, since it
        // would take any exception derived from std::exception.
        throw;
    } catch (const platform::ReplayDiverged& error) {
        return ended(Ending::Kind::replayDiverged, error.line(recordingName));
    } catch (const platform::IllegalFunctionCall& error) {
        return ended(Ending::Kind::illegalFunctionCall, error.what());
    } catch (const std::exception& error) {
        return ended(Ending::Kind::failure, platform::programLine(error.what()));
    }
}

std::string recordingStoppedLine(std::string_view name, int lineNumber, std::string_view problem) {
    return platform::recordingFaultLine(name, lineNumber,
                                        "the recording stopped here: " + std::string(problem));
}

}  // namespace session
