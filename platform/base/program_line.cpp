/*
 * Puts the program's name before a message and writes such lines to standard error.
 */
#include "platform/base/program_line.h"

#include <cstdio>

namespace platform {

std::string programLine(std::string_view text) {
    return std::string(kProgramName) + ": " + std::string(text);
}

void sayProblem(std::string_view text) {
    std::fputs((programLine(text) + "\n").c_str(), stderr);
}

}  // namespace platform
