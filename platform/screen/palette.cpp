/*
 * Turns text-mode colour numbers into the colour numbers a terminal is asked for. colourDepthFor
 * sorts a terminal into a depth, and terminalPenFor uses that depth to pick ANSI numbers, the
 * nearest xterm palette entry or a packed RGB value. The last two both start from
 * kTextModePalette. No state is kept between calls.
 */
#include "platform/screen/palette.h"

#include <climits>

namespace platform {

const std::array<Rgb, 16> kTextModePalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

namespace {

// Takes 16-255 only, as a lower index would subscript kLevels below zero. Up to 231 it is a 6x6x6
// cube with red counting slowest: 130 gives cube 114, so levels 3, 1, 0 and the colour 175, 95, 0.
Rgb xterm256Rgb(int index) {
    if (index < 232) {
        constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
        const int cube = index - 16;
        return {kLevels[cube / 36], kLevels[(cube / 6) % 6], kLevels[cube % 6]};
    }
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
}

int distanceSquared(const Rgb& a, const Rgb& b) {
    const int dr = a.red - b.red;
    const int dg = a.green - b.green;
    const int db = a.blue - b.blue;
    return dr * dr + dg * dg + db * db;
}

}  // namespace

int nearestXterm256Colour(int textModeColour) {
    const Rgb& wanted = kTextModePalette[textModeColour & 15];
    int best = 16;
    int bestDistance = INT_MAX;
    for (int index = 16; index < 256; ++index) {
        const int distance = distanceSquared(wanted, xterm256Rgb(index));
        // Strictly less, so the lowest index wins a tie.
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

int ansiColourFor(int textModeColour) {
    // Bits 0 and 2 trade places: 3 becomes 6, and 6 becomes 3. The bright bit is lost here, so
    // terminalPenFor has to carry it.
    constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[textModeColour & 7];
}

}  // namespace platform

namespace platform {

ColourDepth colourDepthFor(bool hasColours, int colourCount) {
    if (!hasColours || colourCount < 8) {
        return ColourDepth::monochrome;
    }
    if (colourCount >= (1 << 24)) {
        return ColourDepth::direct;
    }
    // Counts between two depths fall to the lower one: 88 colours end up as ansi16.
    if (colourCount >= 256) {
        return ColourDepth::xterm256;
    }
    return colourCount >= 16 ? ColourDepth::ansi16 : ColourDepth::ansi8;
}

namespace {

int packedRgb(int textModeColour) {
    const Rgb& colour = kTextModePalette[textModeColour & 15];
    return (colour.red << 16) | (colour.green << 8) | colour.blue;
}

}  // namespace

TerminalPen terminalPenFor(int foreground, int background, ColourDepth depth) {
    const bool bright = (foreground & 15) >= 8;
    switch (depth) {
        case ColourDepth::monochrome:
            // Brightness counts in the comparison: 7 on 7 is blank, 15 on 7 is not.
            return {-1, -1, bright, (foreground & 15) == (background & 7)};
        case ColourDepth::ansi8:
            return {ansiColourFor(foreground), ansiColourFor(background), bright};
        case ColourDepth::ansi16:
            // Bright red, 12, becomes 1 + 8 = 9; the number already holds the brightness, so bold
            // stays off.
            return {ansiColourFor(foreground) + (bright ? 8 : 0), ansiColourFor(background), false};
        case ColourDepth::xterm256:
            return {nearestXterm256Colour(foreground), nearestXterm256Colour(background & 7),
                    false};
        case ColourDepth::direct:
            // Direct-colour descriptions send the values 0-7 as the ANSI colours, so black
            // (value 0) goes out as ANSI black; every other colour is its exact RGB.
            return {packedRgb(foreground), packedRgb(background & 7), false};
    }
    return {-1, -1, false};
}

}  // namespace platform
