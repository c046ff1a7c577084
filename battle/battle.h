#pragma once

#include "game/game_state.h"

namespace battle {

// The fight: turns in alternation, the bean first, until a side falls below one hit point and
// its end screen has been shown.
void runBattle(game::Context& context);

// Plays the bean's superpower, chosen by beanPower.
void dispatchSuperpower(game::Context& context);

}  // namespace battle
