/*
 * Builds the one-line messages about a recording, as name:line: problem or, where no line is to
 * blame, name: problem, each passed through `programLine`.
 */
#include <string>

#include "platform/base/program_line.h"
#include "recording/recording_format.h"

namespace platform {

std::string recordingFaultLine(std::string_view name, int lineNumber, std::string_view problem) {
    return programLine(std::string(name) + ":" + std::to_string(lineNumber) + ": " +
                       std::string(problem));
}

std::string recordingRefusalLine(std::string_view name, std::string_view problem) {
    return programLine(std::string(name) + ": " + std::string(problem));
}

}  // namespace platform
