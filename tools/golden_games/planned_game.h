#pragma once

// A game planned roll by roll, for the golden recordings: who the bean is, what creation rolls
// and what each side rolls turn after turn, and who is to win.

#include <string>
#include <vector>

namespace golden {

struct PlannedGame {
    std::string name;
    std::string colour;
    // The three rolls of creation: hit points of the bean (roll + 10) and of Harry (roll + 12),
    // then the superpower.
    int beanHitPointsRoll = 0;
    int harryHitPointsRoll = 0;
    int superpower = 0;
    // Each side's turns, in the order it takes them. Once a side's list is used up, its rolls
    // lead to the planned end: the winner hits for 4 (roll 7) and the loser misses (roll 2 for
    // the bean, 1 for Harry).
    std::vector<int> beanRolls;
    std::vector<int> harryRolls;
    bool beanWins = true;
};

// One recording: several games one after another, then QUIT at the next name prompt.
struct PlannedRecording {
    std::string fileName;
    double startSecondsSinceMidnight = 0;
    std::vector<PlannedGame> games;
};

}  // namespace golden
