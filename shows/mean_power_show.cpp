#include <string>

#include "game/figures.h"
#include "platform/base/rounding.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text_colours.h"
#include "shows/shows.h"

namespace shows {

using namespace platform::colours;
using namespace platform::literals;
using platform::roundHalfEven;

void animateMeanPower(game::Context& context) {
    platform::Console& console = context.console;
    const std::string spark(1, static_cast<char>(21));  // §

    game::drawBeanFigure(context);
    game::drawSpleenFigure(context);

    // The spark flies from beside Harry to the bean's side, whistling down one step a tick.
    for (int j = 5500; j >= 1800; j -= 100) {
        console.tone(j, 1);
        console.moveCursor(11, roundHalfEven(j / 100.0));
        console.setColour(kLightGreen);
        console.printLine(spark);
    }

    // The blast buzzes up from 100 to 500 Hz eight times over, half a tick a step.
    for (int pass = 1; pass <= 8; ++pass) {
        for (int k = 100; k <= 500; k += 50) {
            console.tone(k, 0.5);
            console.setColour(kLightGreen);
            console.moveCursor(10, 16);
            console.printLine("█▄"_cp437);
            console.moveCursor(11, 17);
            console.printLine("█"_cp437);
            console.moveCursor(12, 16);
            console.printLine("█▀"_cp437);
        }
    }
}

}  // namespace shows
