#pragma once

#include <string>
#include <string_view>

namespace platform {

// The name the game's messages give, whatever path it was started by.
inline constexpr std::string_view kProgramName = "kazootron";

// The wording of everything the game says about itself, in both editions and from every
// layer: the program's name, then the text, as a command-line tool speaks on standard error.
std::string programLine(std::string_view text);
// The program's line on standard error, for what keeps it from doing what it was asked.
void sayProblem(std::string_view text);

}  // namespace platform
