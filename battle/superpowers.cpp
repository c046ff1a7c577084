/*
 * Plays a superpower, the bean's or Harry's, from its row alone, so that no power needs a case of
 * its own here.
 */
#include "battle/superpowers.h"

#include <string>

#include "shows/banner_flood.h"

namespace battle {

void playSuperpower(game::Context& context, const Superpower& superpower) {
    shows::floodBanner(context.console, superpower.banner);
    superpower.scene(context);

    game::GameState& state = context.state;
    // Changes are added, so a loss is negative: -3 takes 8 to 5.
    state.harryHitPoints =
        static_cast<std::int16_t>(state.harryHitPoints + superpower.harryHitPointChange);
    state.beanHitPoints =
        static_cast<std::int16_t>(state.beanHitPoints + superpower.beanHitPointChange);
    state.turnName =
        superpower.nextTurn == NextTurn::bean ? state.beanName : std::string(game::kHarrysTurnName);
}

}  // namespace battle
