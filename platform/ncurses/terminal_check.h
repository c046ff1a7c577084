#pragma once

#include <optional>
#include <string>

namespace platform {

// Why the terminal on standard output cannot run the game, in one short sentence that names
// the terminal and what is missing (it fits one 80-column row with the program's name);
// nothing if it can. Looks only at the terminal's description:
// nothing is written to the terminal and none of its modes change.
std::optional<std::string> terminalUnfitForGame();

}  // namespace platform
