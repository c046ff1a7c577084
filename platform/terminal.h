#pragma once

#include <string>

#include "platform/screen_model.h"

namespace platform {

// A key as the game receives it: one code page 437 byte for a character key ("\r" for Enter,
// "\b" for Backspace), or a two-byte text beginning with byte 0 for a special key such as an
// arrow, as the PC keyboard reports them.
using Key = std::string;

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
