#include <array>

#include "game/bean_colour.h"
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

namespace {
// The antenna-like line on top of the glasses; it flickers, so it is drawn on its own.
void drawGlassesTop(platform::Console& console) {
    printLineAt(console, 8, 12, "i▄i"_cp437);
}

// The bean wearing the glasses: the top line over the figure, and the glasses in place of the
// figure's first line.
void drawBeanWithGlasses(game::Context& context) {
    game::applyBeanColour(context);
    drawGlassesTop(context.console);
    auto lines = game::beanFigureLines();
    lines[0].text = "▄=0█0=▄"_cp437;
    game::drawFigureLines(context.console, lines);
}
}  // namespace

void animateSpaceAgeGlasses(game::Context& context) {
    platform::Console& console = context.console;

    drawBeanWithGlasses(context);
    game::drawSpleenFigure(context);

    // Each pass the glasses warble, beam a falling tone at Harry and put him one row deeper to
    // sleep. The outer counter is that tone's pitch; it stops at 1356, as 768 is below 1000.
    int z = 1;
    for (int j = 9000; j >= 1000; j -= 588) {
        // The warble starts at 37 Hz, the lowest pitch that sounds, and stops at 2937 Hz.
        for (int k = 37; k <= 3000; k += 100) {
            console.setColour(roundHalfEven(console.randomFraction() * 10 + 4));
            drawGlassesTop(console);
            console.tone(k, 0.1);
        }
        console.tone(j, 0.5);
        console.moveCursor(z, 55);
        console.setColour(kLightRed);
        console.printLine("Z z Z z Z z Z z Z");
        drawGlassesTop(console);
        z = z + 1;
        console.tone(roundHalfEven(j - j / 2.0), 0.8);
    }
}

}  // namespace shows
