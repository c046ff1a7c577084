#pragma once

// The plans of the golden games that tools/golden_games writes into tests/golden: between them
// they reach all ten superpower shows, Harry's mean power, both end screens and every roll of
// both sides' turns. The unit tests read them too, to check that the committed recordings are
// what the plans give.

#include <vector>

#include "tools/golden_games/planned_game.h"

namespace golden {

const std::vector<PlannedRecording>& goldenPlans();

}  // namespace golden
