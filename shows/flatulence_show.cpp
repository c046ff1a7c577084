#include <array>
#include <cstdint>
#include <span>

#include "game/figures.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text_colours.h"
#include "shows/shows.h"

namespace shows {

using namespace platform::colours;
using namespace platform::literals;

namespace {

// The bean stands 20 columns nearer Harry than at home, to get its aim.
constexpr int kBeanColumn = 30;

// Harry after the blast: his brow blown away (drawn separately), his eyes squeezed shut, his
// mouth pushed wide and half his chin gone.
std::array<game::FigureLine, 6> harryAfterTheBlast() {
    return {{
        {8, 57, "█▄▄▄▄▄ ▄▄▄▄▄█"_cp437},
        {9, 59, "▄█▀▀█▀▀█▄"_cp437},
        {10, 59, "██▄███▄██"_cp437},
        {11, 56, "█▄▄▄▄▄███▄▄▄▄▄█"_cp437},
        {12, 63, "▒▓█"_cp437},
        {13, 59, "▄███████▄"_cp437},
    }};
}

}  // namespace

void animateFlatulence(game::Context& context) {
    platform::Console& console = context.console;

    game::drawBeanFigure(context, kBeanColumn, game::BeanSecondLine::hollow);
    game::drawSpleenFigure(context);

    // The sign drifts towards Harry five times over with a deep rumble.
    // Nothing is wiped between steps, so every step leaves its first arrow behind.
    for (std::int16_t pass = 1; pass <= 5; ++pass) {
        for (std::int16_t counter = 37; counter <= 50; ++counter) {
            console.tone(counter, 0.4);
            console.setColour(kGrey);
            console.moveCursor(12, counter);
            console.printLine("> > > F A R T");
            console.setColour(kWhite);
            console.moveCursor(12, counter + 6);
            console.printLine("F A R T");
        }
    }

    // Harry's brow is blown off: its line is drawn again in black on black.
    console.setColour(kBlack);
    const auto spleenLines = game::spleenFigureLines();
    game::drawFigureLines(console, std::span(spleenLines).first(1));

    console.setColour(kLightMagenta);
    const auto changedHarry = harryAfterTheBlast();
    game::drawFigureLines(console, changedHarry);
}

}  // namespace shows
