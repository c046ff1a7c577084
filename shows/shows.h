#pragma once

#include "game/game_state.h"

// The scenes of the superpowers, one file each. A scene only animates: it starts on the screen
// that its banner flood has just cleared and leaves its last picture there. The battle floods
// the banner before it and changes the hit points and the turn after it.
namespace shows {

void animateSugarlips(game::Context& context);
void animateWaternose(game::Context& context);
void animateFlatulence(game::Context& context);
void animateThirdEye(game::Context& context);
void animateVampirism(game::Context& context);
void animateLavaBreath(game::Context& context);
void animateAttractiveness(game::Context& context);
void animateFrogTongue(game::Context& context);
void animateWeirdBirthmark(game::Context& context);
void animateSpaceAgeGlasses(game::Context& context);

// Harry's superpower: a spark whistles across to the bean and leaves a buzzing blast mark.
void animateMeanPower(game::Context& context);

}  // namespace shows
