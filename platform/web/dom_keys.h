#pragma once

#include <optional>
#include <string_view>

#include "platform/console/terminal.h"

namespace platform::web {

// The game's key for a key the browser names (KeyboardEvent.key) that is not a typed
// character: Enter, Backspace, Tab and Escape, the arrows, Home, End, Insert, Delete, the page
// keys and the function keys, each the special key with the PC's scan code, as the terminal
// edition gives them. Any other named key, F5, F11 and F12 among them, is the browser's own.
std::optional<Key> keyForNamedKey(std::string_view name);

}  // namespace platform::web
