#include <string>

#include "game/figures.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text_colours.h"
#include "shows/print_at.h"
#include "shows/shows.h"

namespace shows {

using namespace platform::colours;
using namespace platform::literals;

namespace {
constexpr char kClub = 5;
constexpr char kSpade = 6;
}  // namespace

void animateAttractiveness(game::Context& context) {
    platform::Console& console = context.console;

    // The bean, smitten, with the hollow second line.
    game::drawBeanFigure(context, game::kBeanHomeColumn, game::BeanSecondLine::hollow);
    game::drawSpleenFigure(context);

    // A flower lying beside the bean, stem then bloom.
    console.setColour(kGreen);
    printLineAt(console, 11, 19, "-'--,-");
    console.setColour(kLightRed);
    printLineAt(console, 11, 25, "{@");

    console.setColour(kLightMagenta);
    printLineAt(console, 8, 11, "*****");

    // Clubs and spades under Harry, written as one run from column 57 that starts and ends
    // with a club; only the last sign ends the line.
    console.setColour(kWhite);
    console.moveCursor(14, 57);
    for (int i = 1; i <= 13; ++i) {
        const std::string sign(1, i % 2 == 1 ? kClub : kSpade);
        if (i < 13) {
            console.printText(sign);
        } else {
            console.printLine(sign);
        }
    }

    // Harry blushes: the outer pairs of his fourth line turn light red, the middle stays his.
    console.moveCursor(10, 60);
    console.setColour(kLightRed);
    console.printLine("██"_cp437);
    printLineAt(console, 10, 65, "██"_cp437);

    // The tune plays with whatever music state the earlier tunes left, and holds the picture
    // until it has ended.
    console.playTune("MF o4 t120 l8 c. f. ff. p6 c. g. e f.");
}

}  // namespace shows
