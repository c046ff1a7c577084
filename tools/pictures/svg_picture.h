#pragma once

#include <string>

#include "platform/screen/screen_model.h"

namespace pictures {

// The screen's text area, rows 1 to 24, as an SVG picture of 640 by 384 units, 8 by 16 for
// each cell, in the text mode's own colours: backgrounds and the block glyphs (full, halves and
// the three shades) as shapes, every other glyph as text in a monospaced font. Blinking colours
// are shown steady. The same screen always gives the same text.
std::string svgPicture(const platform::ScreenModel& screen);

}  // namespace pictures
