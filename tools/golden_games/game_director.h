#pragma once

#include <string>

#include "tools/golden_games/planned_game.h"

namespace golden {

// Plays the planned games on the test back end with the game's own recorder and returns the
// recording's text. Each roll is steered by the time of day: where a roll is due, the reading
// is moved on by whole clock ticks, as though the player had waited a little longer, until the
// generator gives the planned roll. Throws std::runtime_error when the games do not go as
// planned (a fight ends before its rolls are used, or the wrong side wins).
std::string recordPlannedGames(const PlannedRecording& plan, const std::string& gameVersion);

}  // namespace golden
