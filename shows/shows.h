#pragma once

#include "game/game_state.h"

// The ten superpower shows, one file each. Every show clears the screen, plays its scene and
// ends by changing the hit points and handing the turn on through the game state.
namespace shows {

void showSugarlips(game::Context& context);
void showWaternose(game::Context& context);
void showFlatulence(game::Context& context);
void showThirdEye(game::Context& context);
void showVampirism(game::Context& context);
void showLavaBreath(game::Context& context);
void showAttractiveness(game::Context& context);
void showFrogTongue(game::Context& context);
void showWeirdBirthmark(game::Context& context);
void showSpaceAgeGlasses(game::Context& context);

}  // namespace shows
