#include "battle/end_screens.h"

#include <string_view>

#include "platform/base/rounding.h"

namespace battle {

using platform::roundHalfEven;

namespace {

void flashSlogan(platform::Console& console, std::string_view slogan, int toneFactorHz) {
    console.clearScreen();
    for (int pass = 1; pass <= 101; ++pass) {
        console.reseedFromClock();
        // Unlike a roll, a k of 10 is kept: it is the brightest flash and the highest tone.
        const int k = roundHalfEven(console.randomFraction() * 10);
        console.moveCursor(12, 1);
        console.setColour(k + 5);
        console.printLine(slogan);
        console.tone(toneFactorHz * k, 1);
    }
}

}  // namespace

void showVictory(game::Context& context) {
    flashSlogan(context.console,
                "        Y  O  U         W  I  N        B  E  A  N        C  H  A  M  P !", 1000);
}

void showDefeat(game::Context& context) {
    flashSlogan(context.console,
                "        Y  O  U       L  O  S  E       L  O  S  E  R      B  R  E  A  T  H !", 50);
}

}  // namespace battle
