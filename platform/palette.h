#pragma once

#include <array>

namespace platform {

struct Rgb {
    int red, green, blue;
};

// The sixteen colours of the PC's colour text mode, brown included (not a dark yellow).
extern const std::array<Rgb, 16> kTextModePalette;

// The entry of the xterm 256-colour palette (16-255, which terminal themes leave alone) that
// comes closest to a text-mode colour.
int nearestXterm256Colour(int textModeColour);

// The ANSI colour number (0-7) of the low three bits of a text-mode colour: the PC numbers
// blue 1 and red 4, ANSI the other way round.
int ansiColourFor(int textModeColour);

}  // namespace platform
