#pragma once

#include <optional>
#include <string>

#include "platform/keys/key_decoder.h"

namespace platform {

// The special keys named by the terminal description in use (once initscr has loaded it):
// every key_* string, arrows, function keys, editing keys and the rest, with its key.
KeyTable keyTableOfCurrentTerminal();

// The same for the description of another terminal type, loaded for the purpose and let go
// again; nothing if the type is not known here. The description in use stays in use.
std::optional<KeyTable> keyTableOfTerminalType(const std::string& terminalType);

}  // namespace platform
