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

namespace platform {

// How many colours a terminal can show, as its description reports them.
enum class ColourDepth {
    monochrome,  // no colours: bright colours as bold
    ansi8,       // the 8 ANSI colours: bright ones as the same colour in bold
    ansi16,      // the 16 ANSI colours (16 and 88-colour terminals)
    xterm256,    // the xterm 256-colour palette
    direct,      // any RGB value, the colour number being the value itself
};
ColourDepth colourDepthFor(bool hasColours, int colourCount);

// What a terminal of that depth is asked for to show a text-mode foreground (0-15) on a
// text-mode background (0-7): its colour numbers (-1 where it has none), bold, and whether the
// glyph must be left out: a glyph in its own background colour is unseen on the PC (the game
// draws black on black to rub a picture out), and a terminal without colours can only show
// that as a blank.
struct TerminalPen {
    int foreground;
    int background;
    bool bold;
    bool blank = false;
};
TerminalPen terminalPenFor(int foreground, int background, ColourDepth depth);

}  // namespace platform
