/*
 * Paints the battle screen from the game state, back to front, so later writes replace earlier
 * ones and the order of steps matters. The frames are stacked by printing line after line from the
 * cleared screen's top. Texts, ground and flowers are then placed by absolute cursor moves, and
 * the fighters are drawn last at their home columns. The state's names, hit points and bean colour
 * must be filled in beforehand.
 */
#include "game/arena_screen.h"

#include <array>
#include <string>

#include "game/figures.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text_colours.h"

namespace game {

using namespace platform::colours;
using namespace platform::literals;

namespace {

constexpr std::array<int, 11> kFlowerColumns = {5, 8, 16, 18, 22, 30, 35, 48, 55, 60, 68};
constexpr std::string_view kCredits = "KAZOOTRON: a bean, a spleen and a fight to the finish";

void printBox(platform::Console& console, const std::string& topEdge, const std::string& sideLine,
              const std::string& bottomEdge) {
    console.printLine(topEdge);
    console.printLine(sideLine);
    console.printLine(bottomEdge);
}

}  // namespace

void drawArena(Context& context) {
    platform::Console& console = context.console;
    const GameState& state = context.state;
    const std::string block = "█"_cp437;
    // Codes 223 and 220 are the upper and lower half blocks of code page 437. Each edge is 1 + 78
    // + 1 = 80 characters, the full width of the screen.
    const std::string topEdge = block + std::string(78, static_cast<char>(223)) + block;
    const std::string sideLine = block + std::string(78, ' ') + block;
    const std::string bottomEdge = block + std::string(78, static_cast<char>(220)) + block;
    const std::string groundPattern =
        "▓░▓▒▓█▓▓▒▓▒▒▓▓█▒░▓░▒▓█░▓▒█░▓▒█░▓▒▓█▓▓▒▓▒▒▓▓█▒░▓░▒▓█░▓▒█░▓▒█░▓▒▓█▓▓▒▓▒▒▓▓█▒░▓░▒"_cp437;

    console.clearScreen();
    console.setColour(kCyan);
    console.printLine(topEdge);
    // One edge, 14 side lines and another edge fill rows 1 to 16. The two boxes below take rows 17
    // to 19 and 20 to 22, which puts the credits at row 21 inside the last one.
    for (int line = 1; line <= 14; ++line) {
        console.printLine(sideLine);
    }
    console.printLine(topEdge);

    console.setColour(kLightCyan);
    printBox(console, topEdge, sideLine, bottomEdge);
    console.setColour(kCyan);
    printBox(console, topEdge, sideLine, bottomEdge);

    console.setColour(kLightCyan);
    console.moveCursor(21, 3);
    console.printLine(kCredits);

    console.moveCursor(2, 3);
    console.printLine(state.beanName);
    console.moveCursor(3, 3);
    console.printNumberLine(state.beanHitPoints);

    console.moveCursor(2, 58);
    console.printLine("Harry the Mean Spleen");
    console.moveCursor(3, 75);
    console.printNumberLine(state.harryHitPoints);

    console.setColour(kGreen);
    console.moveCursor(14, 2);
    console.printLine(std::string(78, '_'));
    console.moveCursor(15, 2);
    console.printLine(groundPattern);
    // Starts at column 2 of row 16, replacing the inside of the big box's lower edge but not its
    // left corner.
    console.moveCursor(16, 2);
    console.printLine(groundPattern);

    console.setColour(kRed);
    // Must follow the row of underscores, since each flower replaces one of them on row 14.
    for (const int column : kFlowerColumns) {
        console.moveCursor(14, column);
        console.printLine("*");
    }

    drawBeanFigure(context);
    drawSpleenFigure(context);
}

}  // namespace game
