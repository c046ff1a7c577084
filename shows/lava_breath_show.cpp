#include "game/figures.h"
#include "platform/base/rounding.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text_colours.h"
#include "shows/print_at.h"
#include "shows/shows.h"

namespace shows {

using namespace platform::colours;
using namespace platform::literals;
using platform::roundHalfEven;

void animateLavaBreath(game::Context& context) {
    platform::Console& console = context.console;

    game::drawBeanFigure(context);
    game::drawSpleenFigure(context);

    // The lava wells up inside the bean. The row is rounded from a hundredth of the counter,
    // so halves go to the even row and the middle row takes eleven of the 21 drops.
    for (int i = 1100; i <= 1300; i += 10) {
        const int row = roundHalfEven(i / 100.0);
        console.setColour(kLightRed);
        printLineAt(console, row, 12, "▒ ▒"_cp437);
        console.setColour(kYellow);
        printLineAt(console, row, 13, "▓"_cp437);
        console.tone(roundHalfEven(i / 10.0 - 60), 0.4);
    }

    // It runs out of the bean along the ground row; each pass covers the last two cells of the
    // one before, leaving a trail of the lightest shade, and stops short of the right edge.
    for (int i = 1300; i <= 7600; i += 100) {
        const int column = roundHalfEven(i / 100.0);
        console.setColour(kLightRed);
        printLineAt(console, 13, column, "░▒▓"_cp437);
        console.setColour(kYellow);
        printLineAt(console, 13, 13, "▓"_cp437);
        console.tone(roundHalfEven(i / 100.0 + 50), 0.4);
    }

    // Flames heap up over Harry: every glyph goes to a column of its own between 58 and 68,
    // drawn in this order, and nothing is erased between passes.
    const auto flameColumn = [&console] {
        return roundHalfEven(console.randomFraction() * 10 + 58);
    };
    for (int i = 1; i <= 80; ++i) {
        console.setColour(kLightRed);
        for (int row = 7; row <= 12; ++row) {
            printLineAt(console, row, flameColumn(), "▒"_cp437);
            printLineAt(console, row, flameColumn(), "░"_cp437);
            printLineAt(console, row, flameColumn(), "▓"_cp437);
        }
        console.setColour(kYellow);
        for (int row = 9; row <= 11; ++row) {
            printLineAt(console, row, flameColumn(), "░"_cp437);
        }
        console.tone(roundHalfEven(console.randomFraction() * 1000 + 1000), 0.6);
    }
}

}  // namespace shows
