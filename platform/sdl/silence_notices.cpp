/*
 * Joins fixed advice and SDL's run-time reason into one line for the player.
 */
#include "platform/sdl/silence_notices.h"

namespace platform {

std::string noDeviceNotice(const std::string& sdlSays) {
    // An empty reason drops its label too, so the text ends after the advice.
    return std::string(
               "no sound device could be opened, so the game played silent. To hear it, "
               "play where the machine has sound (not over SSH or in a container) or "
               "choose a driver with SDL_AUDIODRIVER.") +
           (sdlSays.empty() ? "" : " SDL said: " + sdlSays);
}

}  // namespace platform
