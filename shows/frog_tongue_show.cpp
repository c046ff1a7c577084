#include <array>

#include "game/bean_colour.h"
#include "game/figures.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text_colours.h"
#include "shows/print_at.h"
#include "shows/shows.h"

namespace shows {

using namespace platform::colours;
using namespace platform::literals;

namespace {
// The bean with its mouth wide open: its second to fourth lines hollowed.
std::array<game::FigureLine, 5> openBeanLines() {
    auto lines = game::beanFigureLines();
    lines[1].text = "█▀▀▀▀▀█"_cp437;
    lines[2].text = "▄▀█     █▀▄"_cp437;
    lines[3].text = "▀█▄▄▄█▀"_cp437;
    return lines;
}

void drawOpenBean(game::Context& context) {
    game::applyBeanColour(context);
    game::drawFigureLines(context.console, openBeanLines());
}
}  // namespace

void animateFrogTongue(game::Context& context) {
    platform::Console& console = context.console;

    game::drawBeanFigure(context);
    game::drawSpleenFigure(context);

    // The tongue shoots out along row 10, from the bean's mouth to the cell before Harry's
    // fourth line, the pitch rising with its tip.
    console.setColour(kGreen);
    for (int i = 15; i <= 59; ++i) {
        printLineAt(console, 10, i, "▄"_cp437);
        console.tone(10 * i, 0.4);
    }

    // Harry is reeled in, ten columns a jump, until he stands over the open bean. The counter
    // is his anchor column; it stops at 9 because the next value, -1, is below 0.
    for (int i = 59; i >= 0; i -= 10) {
        console.clearScreen();
        drawOpenBean(context);
        game::drawSpleenFigure(context, i);
        console.tone(10 * i, 2);
    }

    console.clearScreen();
    game::drawBeanFigure(context, game::kBeanHomeColumn, game::BeanSecondLine::hollow);
    console.setColour(kBrightWhite);
    printLineAt(console, 10, 23, "<< burp >>");
    console.tone(50, 7);
}

}  // namespace shows
