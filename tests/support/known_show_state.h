#pragma once

#include "battle/superpowers.h"
#include "game/game_state.h"
#include "platform/base/rounding.h"
#include "platform/console/console.h"

namespace testsupport {

// The state a show starts from when a test plays it both on the real terminal and on the
// test back end: with the generator at its start state too, both draw the same picture.
inline game::GameState knownShowState() {
    game::GameState state;
    state.beanName = "Bob";
    state.beanColour = "green";
    state.roll = 8;
    state.beanHitPoints = 15;
    state.harryHitPoints = 17;
    state.turnName = "Bob";
    return state;
}

// A show's banner flood without the clearScreen that ends it, so that its last scrolled
// picture stays to be compared.
inline void floodAndStay(game::Context& context) {
    context.console.clearScreen();
    for (int counter = 1; counter <= 1000; ++counter) {
        context.console.setColour(
            platform::roundHalfEven(context.console.randomFraction() * 10 + 5));
        context.console.printText(battle::kMeanPower.banner);
    }
}

}  // namespace testsupport
