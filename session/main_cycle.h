#pragma once

#include "game/game_state.h"

namespace session {

// Title, creation, arena and battle, over and over. Leaves only through endProgram.
[[noreturn]] void mainCycle(game::Context& context);

}  // namespace session
