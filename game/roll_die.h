#pragma once

#include "game/game_state.h"

namespace game {

// The ten-valued roll: leaves 0-9 in state.roll, reseeding from the clock before every draw.
void rollDie(Context& context);

}  // namespace game
