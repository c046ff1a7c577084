#pragma once

#include <cstdint>
#include <optional>

#include "platform/keys/key.h"

// The rules that turn what a player types into the game's keys, shared by every back end.
namespace platform {

// The key of a character typed as Unicode: its code page 437 code, whichever it is, the picture
// glyphs of codes 1-31 and 127 included (a typed "♪" is code 13 in the line, not Enter).
// Nothing for the control characters themselves (C0, DEL and C1), which are keys, not
// characters, and for a character the code page does not hold.
std::optional<Key> keyForTypedCharacter(char32_t codePoint);

// The key a control byte from the keyboard stands for: Enter for carriage return and line
// feed, Backspace for BS and DEL, Escape, Tab, and a special key of its own for every other
// control (Ctrl and a letter), so that no control ever reaches a line as a character.
Key keyForControlByte(std::uint8_t byte);

// The key of Alt held with a character key, as a terminal sends it (Escape, then the key).
Key altKeyFor(std::uint8_t byte);

}  // namespace platform
