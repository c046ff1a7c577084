/*
 * Covers the screen with repeated banners, drawing a new random colour before each print, and
 * leaves it blank for what follows.
 */
#include "shows/banner_flood.h"

#include "platform/base/rounding.h"

namespace shows {

using platform::roundHalfEven;

void floodBanner(platform::Console& console, std::string_view banner) {
    console.clearScreen();
    for (int counter = 1; counter <= 1000; ++counter) {
        // A fraction of 0.25 gives 7.5, which rounds to the even colour 8.
        console.setColour(roundHalfEven(console.randomFraction() * 10 + 5));
        console.printText(banner);
    }
    console.clearScreen();
}

}  // namespace shows
