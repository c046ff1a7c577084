#pragma once

#include <string>

namespace platform {

// A key as the game receives it. A one-byte key is a typed character: its code page 437 code,
// any of 1-255, so that a typed glyph of codes 1-31 or 127 is that glyph like any other. Every
// other key (Enter, Backspace, Escape, a control key, an arrow, an Alt combination) is a
// two-byte text beginning with byte 0, as the PC keyboard reports its extended keys, and never
// becomes part of a typed line.
using Key = std::string;

// A key that is not a character: byte 0, then the PC's scan code for it.
inline Key specialKey(char scanCode) {
    return Key{'\0', scanCode};
}
inline bool isSpecialKey(const Key& key) {
    return key.size() == 2 && key[0] == '\0';
}

// The keys the line editor acts on, by the PC's scan codes.
inline const Key kEnterKey = specialKey('\x1C');
inline const Key kBackspaceKey = specialKey('\x0E');
inline const Key kEscapeKey = specialKey('\x01');
inline const Key kTabKey = specialKey('\x0F');

}  // namespace platform
