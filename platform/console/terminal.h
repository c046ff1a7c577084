#pragma once

#include "platform/keys/key.h"
#include "platform/screen/screen_model.h"

namespace platform {

// The player's side of the screen and keyboard: the ncurses terminal in play, a script and an
// in-memory screen in tests.
class Terminal {
  public:
    virtual ~Terminal() = default;
    // Makes the display show the screen model; cells that have not changed are not sent again.
    virtual void present(const ScreenModel& screen) = 0;
    // Waits for the next key; keys typed earlier and not yet taken come first.
    virtual Key waitForKey() = 0;
};

}  // namespace platform
