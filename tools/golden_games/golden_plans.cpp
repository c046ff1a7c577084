#include "tools/golden_games/golden_plans.h"

namespace golden {

const std::vector<PlannedRecording>& goldenPlans() {
    static const std::vector<PlannedRecording> plans = {
        // Four shows, Harry's mean power once, critical misses on both sides, wins and losses.
        {"sugarlips_to_third_eye.kzr",
         9 * 3600.0 + 12 * 60.0 + 5.3,
         {
             {"Tulip", "red", 5, 3, 0, {0, 8, 4}, {0, 1, 4}, true},
             {"Wally", "blue", 1, 6, 1, {5, 8}, {2, 5, 6}, false},
             {"Fizz", "brown", 7, 0, 2, {6, 8}, {3, 9}, true},
             {"Seer", "magenta", 2, 8, 3, {8, 9}, {7, 8}, false},
         }},
        // Four shows: the bean's own hit points raised, the bean's second turn after
        // ATTRACTIVENESS.
        {"vampirism_to_frog_tongue.kzr",
         14 * 3600.0 + 47 * 60.0 + 31.9,
         {
             {"Vlad", "white", 4, 2, 4, {8, 1}, {4}, true},
             {"Ember", "yellow", 0, 5, 5, {3, 8}, {6, 0}, false},
             {"Dreamy", "cyan", 6, 4, 6, {8, 7, 5}, {5}, true},
             {"Ribbit", "green", 3, 1, 7, {2, 8}, {9, 3, 8}, false},
         }},
        // The last two shows, one won and one lost.
        {"birthmark_and_glasses.kzr",
         21 * 3600.0 + 3 * 60.0 + 44.1,
         {
             {"Spot", "gray", 8, 7, 8, {8, 6}, {2}, true},
             {"Goggles", "purple", 1, 9, 9, {9, 8}, {1, 7}, false},
         }},
    };
    return plans;
}

}  // namespace golden
