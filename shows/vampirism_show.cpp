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

// The bean at a tenth-of-a-column position: every column is rounded from the real position on
// its own, the third line's too, as the glide moves the bean a tenth of a column a frame.
void drawGlidingBean(platform::Console& console, std::int16_t counter) {
    auto lines = game::beanFigureLines(roundHalfEven(counter / 10.0));
    lines[2].column = roundHalfEven(counter / 10.0 - 2);
    game::drawFigureLines(console, lines);
}

// The bean's two fangs in the middle of its third line.
void drawFangs(platform::Console& console, std::int16_t counter) {
    const std::string fang = "█"_cp437;
    console.moveCursor(11, roundHalfEven(counter / 10.0 + 2));
    console.setColour(blinking(kRed));
    console.printLine(fang);
    console.moveCursor(11, roundHalfEven(counter / 10.0 + 4));
    console.printLine(fang);
}

}  // namespace

void animateVampirism(game::Context& context) {
    platform::Console& console = context.console;

    game::drawBeanFigure(context);
    game::drawSpleenFigure(context);

    // The bean glides up to Harry, blinking, with a low buzz that rises as it nears him. It is
    // never wiped, so it leaves a trail; its fangs are covered by the next frame's third line.
    std::int16_t counter = 100;
    for (; counter <= 530; ++counter) {
        console.setColour(blinking(kWhite));
        drawGlidingBean(console, counter);
        drawFangs(console, counter);
        console.tone(roundHalfEven(counter / 10.0 + 27), 0.1);
    }

    // It stops where the glide left it (the counter one past its end rounds to the same
    // columns) and bites: steady white, steady red fangs.
    console.setColour(kBrightWhite);
    drawGlidingBean(console, counter);
    const std::string fang = "█"_cp437;
    console.moveCursor(11, 55);
    console.setColour(kRed);
    console.printLine(fang);
    console.moveCursor(11, 57);
    console.printLine(fang);

    console.playTune("mf o2 t200 l8 c c c c c c e- d d c c o1 b o2  c");
}

}  // namespace shows
