#pragma once

#include <functional>

#include "app/command_line.h"
#include "platform/console/console.h"

namespace app {

// The back ends a game is played on, as the console is given them.
struct BackEnds {
    platform::Terminal* terminal = nullptr;
    platform::Clock* clock = nullptr;
    platform::TimeOfDaySource* timeOfDay = nullptr;
};

// Puts something between the game and the real back ends (a recorder, or a replay of a
// recorded game) once they are set up; returns what the game is to be played on.
using Interpose = std::function<BackEnds(const BackEnds& real)>;

// Sets up the real terminal, clock and sound, runs `play` on them until it ends (through
// endProgram, the end of input, or a failure), and gives the terminal back as it was found,
// with the last picture left in it. Returns the program's exit status: 2, with one line on
// standard error, for a terminal that cannot run the game, which is then left untouched.
int runInTerminal(const Options& options, const std::function<void(platform::Console&)>& play,
                  const Interpose& interpose = {});

}  // namespace app
