#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace game {

// What turnName holds on Harry's turns; the battle hands him the turn with it.
inline constexpr std::string_view kHarrysTurnName = "Spleen";

// The one record through which the stages of a game talk to each other.
struct GameState {
    std::string beanName;    // at most 8 characters once creation has cut it
    std::string beanColour;  // the colour word as typed
    std::int16_t roll = 0;   // 0-9, the latest rollDie
    std::int16_t beanPower = 0;
    std::int16_t beanHitPoints = 0;  // never clamped: may fall to zero or below
    std::int16_t harryHitPoints = 0;
    std::string
        turnName;  // beanName on the bean's turn, anything else (normally "Spleen") on Harry's

    bool operator==(const GameState&) const = default;
};

// What every stage and show receives: the platform services and the shared state.
struct Context {
    platform::Console& console;
    GameState state;
    // Told once a battle is decided, before its end screen: an edition that offers the game
    // played so far (the page's Share button) can offer it from then on.
    std::function<void()> battleDecided = {};
};

}  // namespace game
