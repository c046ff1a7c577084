#include "game/main_cycle.h"

#include "game/arena_screen.h"
#include "game/bean_creation.h"
#include "game/title_screen.h"

namespace game {

void mainCycle(Context& context) {
    for (;;) {
        showTitle(context);
        createBean(context);
        drawArena(context);
        // The battle is not built yet: the game ends at a key press on the arena.
        context.console.waitKey();
        context.console.endProgram();
    }
}

}  // namespace game
