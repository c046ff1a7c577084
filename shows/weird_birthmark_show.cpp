#include "game/figures.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text_colours.h"
#include "shows/print_at.h"
#include "shows/shows.h"

namespace shows {

using namespace platform::colours;
using namespace platform::literals;

namespace {
// Harry in his arena place, in whatever colour the flash has reached.
void drawSpleenInColour(platform::Console& console, int colour) {
    console.setColour(colour);
    game::drawFigureLines(console, game::spleenFigureLines());
}
}  // namespace

void animateWeirdBirthmark(game::Context& context) {
    platform::Console& console = context.console;

    game::drawBeanFigure(context);
    game::drawSpleenFigure(context);

    // The birthmark, the sixth cell of the bean's fourth line, glows; it ends bright white.
    // The counter starts at 0, so the first pair of tones is exactly 150 and 300 Hz.
    for (int i = 0; i <= 15; ++i) {
        console.setColour(kWhite);
        printLineAt(console, 12, 15, "█"_cp437);
        console.tone(i + 150, 1);
        console.setColour(kBrightWhite);
        printLineAt(console, 12, 15, "█"_cp437);
        console.tone(i + 300, 1);
    }

    // Harry flashes in its light; the counter is the pitch of the short tone of each pass.
    for (int i = 150; i <= 300; i += 5) {
        drawSpleenInColour(console, kWhite);
        console.tone(i, 0.4);
        drawSpleenInColour(console, kBrightWhite);
        console.tone(2 * i, 1);
    }

    // Left grey and drained while the pitch falls.
    drawSpleenInColour(console, kGrey);
    for (int i = 100; i >= 50; i -= 10) {
        console.tone(i, 1);
    }
}

}  // namespace shows
