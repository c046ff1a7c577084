/*
 * Runs the stages in a fixed order on one shared Context and resets nothing itself between rounds.
 */
#include "game/main_cycle.h"

#include "battle/battle.h"
#include "game/arena_screen.h"
#include "game/bean_creation.h"
#include "game/title_screen.h"

namespace game {

void mainCycle(Context& context) {
    for (;;) {
        showTitle(context);
        createBean(context);
        drawArena(context);
        battle::runBattle(context);
    }
}

}  // namespace game
