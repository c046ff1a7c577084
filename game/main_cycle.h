#pragma once

#include "game/game_state.h"

namespace game {

// Title, creation, arena and battle, over and over. Leaves only through endProgram.
[[noreturn]] void mainCycle(Context& context);

}  // namespace game
