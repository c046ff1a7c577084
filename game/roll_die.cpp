/*
 * Turns a random fraction into a single digit by scaling, rounding and redrawing.
 */
#include "game/roll_die.h"

#include "platform/base/rounding.h"

namespace game {

void rollDie(Context& context) {
    for (;;) {
        context.console.reseedFromClock();
        const double x = context.console.randomFraction() * 10;
        const std::int16_t value = platform::roundHalfEven(x);
        // Rounding takes 9.5 and above to 10, which is drawn again.
        if (value <= 9) {
            context.state.roll = value;
            return;
        }
    }
}

}  // namespace game
