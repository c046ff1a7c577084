/*
 * Plays games one after another on the same context, announcing each before its title; the loop
 * has no exit of its own.
 */
#include "session/main_cycle.h"

#include "battle/battle.h"
#include "game/arena_screen.h"
#include "game/bean_creation.h"
#include "game/title_screen.h"
#include "session/game_starts.h"

namespace session {

void mainCycle(game::Context& context) {
    for (;;) {
        noteGameStart();
        game::showTitle(context);
        game::createBean(context);
        game::drawArena(context);
        battle::runBattle(context);
    }
}

}  // namespace session
