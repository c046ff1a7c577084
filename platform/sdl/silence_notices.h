#pragma once

#include <string>

namespace platform {

// What the player is told once the game has ended without sound: that it played silent, and
// what to do to hear it. SDL's own words, which name the driver and what failed, come last,
// for whoever looks into it.
inline constexpr const char* kDidNotAnswer =
    "the sound device did not answer within a second, so the game played silent. To hear it, "
    "check that the sound system is running, then play again.";
inline constexpr const char* kWentAway =
    "the sound device went away during the game, so the game played on silent. To hear it, "
    "check the device and the sound system, then play again.";

// No device would open at all; `sdlSays` is SDL's reason, empty where it gave none.
std::string noDeviceNotice(const std::string& sdlSays);

}  // namespace platform
