#pragma once

#include <optional>

#include "platform/terminal.h"

namespace platform {

// The game's key for a typed character: every character with a code page 437 glyph is that
// code, the picture codes 1-31 and 127 included. Characters with no glyph (the C1 controls,
// and everything outside the code page) give no key. Enter, Backspace and the other editing
// keys are keys of their own, never typed characters.
std::optional<Key> keyForTypedCharacter(char32_t codePoint);

}  // namespace platform
