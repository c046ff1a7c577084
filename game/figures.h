#pragma once

#include <array>
#include <span>
#include <string>

#include "game/game_state.h"

namespace game {

// The column of the bean's lines 1, 2, 4 and 5 at its home on the arena; line 3 starts two
// columns further left.
inline constexpr int kBeanHomeColumn = 10;
// The column of the spleen's lines 3 and 7 at its home on the arena.
inline constexpr int kSpleenHomeColumn = 59;

enum class BeanSecondLine { solid, hollow };

// One line of a figure: where it goes and what it writes, in code page 437.
struct FigureLine {
    int row;
    int column;
    std::string text;
};

// The bean's five lines, rows 9 to 13, for an anchor column.
std::array<FigureLine, 5> beanFigureLines(int anchorColumn = kBeanHomeColumn,
                                          BeanSecondLine secondLine = BeanSecondLine::solid);
// The spleen's seven lines, rows 7 to 13, for an anchor column.
std::array<FigureLine, 7> spleenFigureLines(int anchorColumn = kSpleenHomeColumn);

// Writes figure lines in the current colour, each placed by its own cursor move and written
// whole, blanks included.
void drawFigureLines(platform::Console& console, std::span<const FigureLine> lines);

// The bean figure in the bean's colour.
void drawBeanFigure(Context& context, int anchorColumn = kBeanHomeColumn,
                    BeanSecondLine secondLine = BeanSecondLine::solid);
// The spleen figure in its light magenta.
void drawSpleenFigure(Context& context, int anchorColumn = kSpleenHomeColumn);

}  // namespace game
