#pragma once

#include <string>
#include <vector>

#include "game/game_state.h"
#include "support/show_harness.h"

namespace testsupport {

// Starting states that a show's ending must handle alike: a typical one, Harry left at exactly
// zero, Harry already low so he goes below zero, a bean named like Harry's turn, a bean with
// no name, and a bean in a colour word the table does not know.
std::vector<game::GameState> startingStatesForLoss(int harryLossHitPoints);

// The state a show must leave: Harry down by his loss, the turn given to `turnName`, every
// other field exactly as before.
game::GameState expectedStateAfter(const game::GameState& before, int harryLossHitPoints,
                                   const std::string& turnName);

// The fields of a state on one line, for failure messages.
std::string describeState(const game::GameState& state);

}  // namespace testsupport
