#include "session/ending.h"

#include "platform/recording/recording_format.h"

namespace session {

std::string recordingStoppedLine(std::string_view name, int lineNumber, std::string_view problem) {
    return platform::recordingFaultLine(name, lineNumber,
                                        "the recording stopped here: " + std::string(problem));
}

}  // namespace session
