#include <array>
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

// A solid shape a little larger than Harry on every row, so that drawing it covers every cell
// of his figure; the blanks at the ends of the middle row clear his arms' reach.
std::array<game::FigureLine, 7> blockOverHarry() {
    return {{
        {7, 59, "▄██████▄"_cp437},
        {8, 58, "██████████"_cp437},
        {9, 57, "████████████"_cp437},
        {10, 56, "██████████████"_cp437},
        {11, 50, "       ████████████  "_cp437},
        {12, 58, "██████████"_cp437},
        {13, 59, "▀███████▀"_cp437},
    }};
}

}  // namespace

void animateThirdEye(game::Context& context) {
    platform::Console& console = context.console;

    // The star flies from the eye to Harry, a column a frame, its colour climbing one step
    // every three columns. Each frame starts from a clear screen, so there is only ever one
    // star; from column 59 on its colour is a blinking black and it cannot be seen.
    for (std::int16_t counter = 15; counter <= 62; ++counter) {
        console.clearScreen();
        console.moveCursor(8, counter);
        console.setColour(roundHalfEven(counter / 3.0 - 4));
        console.printLine("*");
        game::drawBeanFigure(context);
        game::drawSpleenFigure(context);
        console.moveCursor(8, 12);
        console.setColour(kLightBlue);
        console.printLine("(0)");
        // The frame's chirp: ten quick rising tones, which is what paces the flight.
        for (std::int16_t pitch = 37; pitch <= 3700; pitch += 370) {
            console.tone(pitch, 0.1);
        }
    }

    // Harry is dissolved: a block over him fades from bright white down to black.
    const auto block = blockOverHarry();
    for (std::int16_t counter = 15; counter >= 0; --counter) {
        console.setColour(counter);
        game::drawFigureLines(console, block);
        console.tone(counter + 100, 2);
    }
}

}  // namespace shows
