#pragma once

#include "game/game_state.h"

namespace game {

// Asks for the bean's name and colour over the title screen, rolls both sides' hit points and
// the superpower, shows them and waits for a key. A name of QUIT or EXIT ends the program.
void createBean(Context& context);

}  // namespace game
