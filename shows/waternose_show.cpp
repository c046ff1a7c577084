#include <cstdint>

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

// The middle of the bean's second line, where the nose runs.
constexpr int kNoseColumn = 13;

}  // namespace

void animateWaternose(game::Context& context) {
    platform::Console& console = context.console;
    const std::string drop = "▀"_cp437;

    game::drawBeanFigure(context);
    game::drawSpleenFigure(context);

    // The drop forms on the black background before it starts to run.
    console.moveCursor(10, kNoseColumn);
    console.setColour(kLightBlue);
    console.printLine(drop);

    // It drips down to the ground a tenth of a row a step, so it dwells on each row for as
    // many steps as round to it: the half-way rows go to the even neighbour.
    for (std::int16_t counter = 1000; counter <= 1400; counter += 10) {
        console.moveCursor(roundHalfEven(counter / 100.0), kNoseColumn);
        console.setColour(kLightBlue, kBlue);
        console.printLine(drop);
        console.tone(roundHalfEven(counter / 10.0), 0.5);
    }

    // Then it runs along the ground to below Harry's far edge.
    for (std::int16_t counter = 1300; counter <= 7000; counter += 100) {
        console.moveCursor(14, roundHalfEven(counter / 100.0));
        console.setColour(kLightBlue, kBlue);
        console.printLine(drop);
        console.tone(roundHalfEven(counter / 10.0), 1);
    }

    // Harry is soaked: his whole figure turns light blue.
    console.setColour(kLightBlue, kBlack);
    const auto spleenLines = game::spleenFigureLines();
    game::drawFigureLines(console, spleenLines);
}

}  // namespace shows
