#pragma once

#include "game/game_state.h"

namespace game {

// The frame, the title, the tune and then the disclaimer. Waits for no key.
void showTitle(Context& context);

}  // namespace game
