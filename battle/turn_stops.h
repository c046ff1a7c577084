#pragma once

#include "platform/screen/screen_model.h"

namespace battle {

// Whether the game, waiting for a key with this on the screen, waits where a turn begins (its
// prompt on the message row) or before a superpower's show: where a watcher's ] and [ stop.
bool waitsWhereATurnBegins(const platform::ScreenModel& screen);

}  // namespace battle
