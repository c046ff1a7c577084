#pragma once

#include "game/game_state.h"

namespace shows {

// Harry's superpower: a spark whistles across to the bean and leaves a buzzing blast mark.
// Changes no game state; the battle takes the bean's 3 hit points afterwards.
void showMeanPower(game::Context& context);

}  // namespace shows
