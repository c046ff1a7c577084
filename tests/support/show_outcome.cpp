/*
 * Builds the states a show is started from, the state it should end in, and a text of either for
 * failure messages.
 */
#include "support/show_outcome.h"

namespace testsupport {

std::vector<game::GameState> startingStatesForLoss(int harryLossHitPoints) {
    // All six start as the typical state, and each later one changes only the fields its case is
    // about.
    std::vector<game::GameState> states(6, typicalStateBeforeShow());
    states[1].harryHitPoints = static_cast<std::int16_t>(harryLossHitPoints);
    // With a loss of 5, for example, this case ends at 2 - 5 = -3.
    states[2].harryHitPoints = 2;
    states[3].beanName = "Spleen";
    states[3].turnName = "Spleen";
    states[4].beanName = "";
    states[4].turnName = "";
    states[5].beanColour = "LIGHT BLUE";
    states[5].beanPower = 9;
    states[5].beanHitPoints = -1;
    return states;
}

game::GameState expectedStateAfter(const game::GameState& before, int harryLossHitPoints,
                                   const std::string& turnName) {
    game::GameState after = before;
    // The result is not held at zero, so a show that stops Harry's hit points at 0 fails the
    // comparison for the low case.
    after.harryHitPoints = static_cast<std::int16_t>(before.harryHitPoints - harryLossHitPoints);
    after.turnName = turnName;
    return after;
}

std::string describeState(const game::GameState& state) {
    return "beanName=\"" + state.beanName + "\" beanColour=\"" + state.beanColour +
           "\" roll=" + std::to_string(state.roll) +
           " beanPower=" + std::to_string(state.beanPower) +
           " beanHitPoints=" + std::to_string(state.beanHitPoints) +
           " harryHitPoints=" + std::to_string(state.harryHitPoints) + " turnName=\"" +
           state.turnName + "\"";
}

}  // namespace testsupport
