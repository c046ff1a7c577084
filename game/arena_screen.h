#pragma once

#include "game/game_state.h"

namespace game {

// Draws the battle's screen afresh: three boxes, names and hit points, the ground with its
// flowers and both fighters at home. Leaves colour 13.
void drawArena(Context& context);

}  // namespace game
