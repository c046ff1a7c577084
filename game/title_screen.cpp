/*
 * Prints a magenta frame line by line, then moves the cursor back into it for the yellow title
 * and, after the tune, the disclaimer.
 */
#include "game/title_screen.h"

#include <string>

#include "platform/screen/cp437.h"
#include "platform/screen/text_colours.h"

namespace game {

using namespace platform::colours;
using namespace platform::literals;

void showTitle(Context& context) {
    platform::Console& console = context.console;
    const std::string fullBar(80, static_cast<char>(219));
    // 2 + 76 + 2 codes make 80, the width of fullBar, so the right edge lines up.
    const std::string sideLine = "██"_cp437 + std::string(76, ' ') + "██"_cp437;
    const std::string titleLine = "  K A Z O O T R O N" + std::string(41, ' ');

    console.clearScreen();
    console.setColour(kMagenta);
    console.printLine(fullBar);
    for (int line = 1; line <= 3; ++line) {
        console.printLine(sideLine);
    }
    console.printLine(fullBar);
    for (int line = 1; line <= 16; ++line) {
        console.printLine(sideLine);
    }
    console.printLine(fullBar);

    console.moveCursor(3, 10);
    console.setColour(kYellow);
    // The title and its 41 blanks take 60 columns, 10 to 69, and so stop short of the right side.
    console.printLine(titleLine);

    console.playTune("Mf o2 l16 t200 c o3 c o2 b g a b o3 c p8 o1c");

    console.moveCursor(7, 9);
    console.printLine("No beans nor spleens are harmed during the playing of this game.");
}

}  // namespace game
