#include <cstdint>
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

namespace {

// The lips cover the middle three cells of the bean's second and third lines; they are drawn
// again after every redraw of the bean so that they never show in the bean's own colour.
void drawLips(platform::Console& console) {
    console.moveCursor(10, 12);
    console.printLine("▀▀▀"_cp437);
    console.moveCursor(11, 12);
    console.printLine("███"_cp437);
}

}  // namespace

void animateSugarlips(game::Context& context) {
    platform::Console& console = context.console;
    const std::string heart(1, static_cast<char>(3));

    game::drawBeanFigure(context);
    game::drawSpleenFigure(context);

    console.setColour(kLightRed);
    drawLips(console);

    // The kiss: a stream of hearts from the lips to Harry's face, one column and 100 Hz a step.
    // The bean is redrawn behind every heart, so the first two hearts vanish under its second
    // line at once.
    for (std::int16_t counter = 1500; counter <= 5900; counter += 100) {
        console.moveCursor(10, roundHalfEven(counter / 100.0));
        console.setColour(kLightRed);
        console.printLine(heart);
        console.tone(counter - 40, 0.2);
        game::drawBeanFigure(context);
        console.setColour(kLightRed);
        drawLips(console);
    }

    // Harry blushes: two light red cells on his face.
    console.setColour(kLightRed);
    console.moveCursor(9, 62);
    console.printLine("▄"_cp437);
    console.moveCursor(9, 64);
    console.printLine("▄"_cp437);

    // A swoon up and down; the top note sounds twice.
    for (std::int16_t counter = 1500; counter <= 4000; counter += 100) {
        console.tone(counter, 0.3);
    }
    for (std::int16_t counter = 4000; counter >= 1500; counter -= 100) {
        console.tone(counter, 0.3);
    }
}

}  // namespace shows
