#pragma once

#include "game/game_state.h"

namespace battle {

// The win screen: the slogan flashed 101 times in random colours, one tick each.
void showVictory(game::Context& context);
// The lose screen, the same with its own slogan and lower tones.
void showDefeat(game::Context& context);

}  // namespace battle
