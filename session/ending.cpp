/*
 * Words the one-line messages of a session: general text gets the program's name in front, while
 * both recording messages are laid out by recordingFaultLine, which is handed the name, line
 * number and problem.
 */
#include "session/ending.h"

#include "platform/recording/recording_format.h"

namespace session {

std::string programLine(std::string_view text) {
    return "kazootron: " + std::string(text);
}

std::string recordingStoppedLine(std::string_view name, int lineNumber, std::string_view problem) {
    return platform::recordingFaultLine(name, lineNumber,
                                        "the recording stopped here: " + std::string(problem));
}

std::string replayDivergedLine(std::string_view name, int lineNumber, std::string_view problem) {
    return platform::recordingFaultLine(name, lineNumber, problem);
}

}  // namespace session
