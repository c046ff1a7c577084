/*
 * Builds the two fighters as lists of placed text lines and draws them. The line builders only
 * compute positions from an anchor column, while the draw functions set the fighter's colour first
 * and then hand the lines to one shared writer.
 */
#include "game/figures.h"

#include "game/bean_colour.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text_colours.h"

namespace game {

using namespace platform::literals;

namespace {
constexpr int kSpleenColour = platform::colours::kLightMagenta;
}

// The third line sticks out two columns on both sides: at home it spans columns 8 to 18, the body
// 10 to 16. An anchor below 3 would start it left of column 1.
std::array<FigureLine, 5> beanFigureLines(int anchorColumn, BeanSecondLine secondLine) {
    const int a = anchorColumn;
    return {{
        {9, a, "▄█▀█▀█▄"_cp437},
        {10, a, secondLine == BeanSecondLine::solid ? "██▀▀▀██"_cp437 : "█ ▀▀▀ █"_cp437},
        {11, a - 2, "▄▀███████▀▄"_cp437},
        {12, a, "▀█████▀"_cp437},
        {13, a, "▄█▀▀▀█▄"_cp437},
    }};
}

// Here the widest line starts three columns left of the anchor, so the anchor must be at least 4.
std::array<FigureLine, 7> spleenFigureLines(int anchorColumn) {
    const int a = anchorColumn;
    return {{
        {7, a + 1, "▀█▀ ▀█▀"_cp437},
        {8, a + 2, "█▄ ▄█"_cp437},
        {9, a, "▄█▀▀█▀▀█▄"_cp437},
        {10, a + 1, "██▄█▄██"_cp437},
        {11, a - 3, "█▄▄▄▄▄███▄▄▄▄▄█"_cp437},
        {12, a + 2, "█▓▒▓█"_cp437},
        {13, a, "▄███████▄"_cp437},
    }};
}

void drawFigureLines(platform::Console& console, std::span<const FigureLine> lines) {
    for (const FigureLine& line : lines) {
        console.moveCursor(line.row, line.column);
        console.printLine(line.text);
    }
}

void drawBeanFigure(Context& context, int anchorColumn, BeanSecondLine secondLine) {
    applyBeanColour(context);
    const auto lines = beanFigureLines(anchorColumn, secondLine);
    drawFigureLines(context.console, lines);
}

void drawSpleenFigure(Context& context, int anchorColumn) {
    context.console.setColour(kSpleenColour);
    const auto lines = spleenFigureLines(anchorColumn);
    drawFigureLines(context.console, lines);
}

}  // namespace game
