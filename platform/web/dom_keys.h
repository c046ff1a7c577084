#pragma once

#include <optional>
#include <string_view>

#include "platform/terminal.h"

namespace platform::web {

// The game's key for a key the browser names (KeyboardEvent.key) that is not a typed
// character: Enter and Backspace edit, Tab and Escape are their control codes, and the arrows,
// Home, End, Insert, Delete, the page keys and F1-F4 are special keys with the PC's scan codes,
// as the terminal reports them. Any other named key (F5 and the like) is the browser's own.
std::optional<Key> keyForNamedKey(std::string_view name);

}  // namespace platform::web
