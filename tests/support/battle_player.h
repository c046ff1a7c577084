#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/screen/screen_model.h"
#include "platform/testing/tone_log.h"

namespace testsupport {

// One PC clock tick: stepping a fight's start by this much gives its rolls a fresh time of day.
inline constexpr double kOneTickSeconds = 65536.0 / 1193180.0;

// Two fighters about to begin: the bean's name, both hit points, its superpower and colour.
game::GameState fighters(std::string name, std::int16_t bean, std::int16_t harry,
                         std::int16_t power = 0, std::string colour = "green");

// What a fight left when it ended or its player stopped pressing keys.
struct Fight {
    game::GameState state;
    platform::ScreenModel screen;                      // the screen model at the stop
    std::vector<std::string> messageRows;              // row 18 at every wait, the last included
    std::vector<platform::ScreenModel> frames;         // every presentation
    std::vector<platform::testing::LoggedTone> tones;  // the whole tone log
    bool ended = false;                                // an end screen was shown
};

// Draws the arena and runs the battle from `start` at this time of day, with a player who
// takes a moment over each key and presses `keys` of them in all.
Fight playBattle(const game::GameState& start, double moment, int keys);

// The first moment, a clock tick at a time from `from`, for which `wanted` holds.
double findMoment(double from, const std::function<bool(double moment)>& wanted,
                  int attempts = 5000);

}  // namespace testsupport
