/*
 * Turns a text-mode screen into SVG text by drawing each row in three layers: backgrounds, block
 * glyphs as shapes, then the remaining glyphs as text. Each layer splits the row into runs of
 * cells that look alike to that layer, so one SVG element can often cover many cells. Shade glyphs
 * need two steps that must agree: their patterns are defined once ahead of the rows, and the
 * blocks then refer to them by an id made from glyph code and colour. Elements are appended to one
 * stream, and since SVG paints in document order, the order of the calls decides what covers what.
 */
#include "tools/pictures/svg_picture.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "platform/screen/cp437.h"
#include "platform/screen/palette.h"

namespace pictures {
namespace {

using platform::Cell;
using platform::ScreenModel;

// Both sizes are halved for the half blocks, so they must stay even. They are also multiples of
// the 4 by 2 shade tile, which keeps the dots aligned from cell to cell.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// The text area: the game never writes row 25, and a terminal of 24 rows plays it all.
constexpr int kPictureRows = ScreenModel::kTextAreaRows;

// Code page 437 codes drawn as shapes rather than text, so that they tile without gaps
// whatever font the viewer has.
constexpr std::uint8_t kFullBlock = 219;
constexpr std::uint8_t kLowerHalf = 220;
constexpr std::uint8_t kLeftHalf = 221;
constexpr std::uint8_t kRightHalf = 222;
constexpr std::uint8_t kUpperHalf = 223;
constexpr std::uint8_t kLightShade = 176;
constexpr std::uint8_t kMediumShade = 177;
constexpr std::uint8_t kDarkShade = 178;

// Gives the colour as # and six hex digits, which with the terminating zero exactly fill the 8
// bytes. The argument indexes the palette unchecked, so callers mask it first.
std::string colourName(int textModeColour) {
    const platform::Rgb rgb = platform::kTextModePalette[static_cast<std::size_t>(textModeColour)];
    char name[8];
    std::snprintf(name, sizeof name, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
    return name;
}

// Keeps the low four bits, so the blink bit worth 16 is dropped: 20, blinking red, becomes 4.
int steadyForeground(const Cell& cell) {
    return cell.foreground & 15;
}

// Keeps the low three bits, so a background is one of the eight dark colours: 12 becomes 4.
int shownBackground(const Cell& cell) {
    return cell.background & 7;
}

// Codes 0 and 255 leave no ink in code page 437, just like the space, so no text is written for
// them.
bool isBlank(std::uint8_t code) {
    return code == ' ' || code == 0 || code == 255;
}

bool isShade(std::uint8_t code) {
    return code == kLightShade || code == kMediumShade || code == kDarkShade;
}

bool isShape(std::uint8_t code) {
    return code == kFullBlock || code == kLowerHalf || code == kLeftHalf || code == kRightHalf ||
           code == kUpperHalf || isShade(code);
}

// The part of its cell a block glyph covers: x, y, width, height in units.
struct Area {
    int x, y, width, height;
};

// The full block and the shades share the default, the whole cell; a shade differs only in its
// fill.
Area coveredArea(std::uint8_t code) {
    switch (code) {
        case kLowerHalf:
            return {0, kCellHeight / 2, kCellWidth, kCellHeight / 2};
        case kUpperHalf:
            return {0, 0, kCellWidth, kCellHeight / 2};
        case kLeftHalf:
            return {0, 0, kCellWidth / 2, kCellHeight};
        case kRightHalf:
            return {kCellWidth / 2, 0, kCellWidth / 2, kCellHeight};
        default:
            return {0, 0, kCellWidth, kCellHeight};
    }
}

// The three shades as the PC's font draws them: a quarter, a half and three quarters of the
// dots lit, as a tile of 4 by 2 dots that repeats across the picture.
std::string shadePattern(std::uint8_t code, int colour) {
    // Two of eight dots are lit for the light shade and four for the medium one. The dark shade
    // lights the dots the light one leaves out, six of eight.
    const bool lightDots[2][4] = {{true, false, false, false}, {false, false, true, false}};
    const bool mediumDots[2][4] = {{true, false, true, false}, {false, true, false, true}};
    std::ostringstream pattern;
    // The id must match the one writeBlocks refers to. The cast makes the stream print the code as
    // a number, not as a character.
    pattern << "<pattern id=\"shade" << int(code) << "-" << colour
            << "\" width=\"4\" height=\"2\" patternUnits=\"userSpaceOnUse\">";
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool lit = code == kLightShade    ? lightDots[y][x]
                             : code == kMediumShade ? mediumDots[y][x]
                                                    : !lightDots[y][x];
            // Unlit dots are left undrawn, so the cell's background shows through them.
            if (lit) {
                pattern << "<rect x=\"" << x << "\" y=\"" << y
                        << "\" width=\"1\" height=\"1\" fill=\"" << colourName(colour) << "\"/>";
            }
        }
    }
    pattern << "</pattern>";
    return pattern.str();
}

// Quotes need no escape because the result is used only as element content, not inside an
// attribute.
std::string escapedForXml(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

void writeRect(std::ostringstream& svg, int x, int y, int width, int height,
               const std::string& fill) {
    svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\"" << height
        << "\" fill=\"" << fill << "\"/>\n";
}

// Runs of cells on one row that share what is drawn for them, so a bar is one shape.
template <typename SameRun, typename WriteRun>
void forEachRun(const ScreenModel& screen, int row, SameRun same, WriteRun write) {
    // Columns count from 1, and each run is passed on as inclusive first and last columns. Cells
    // are compared with the first of the run, and the bound on end keeps end + 1 within the row.
    int column = 1;
    while (column <= ScreenModel::kColumns) {
        int end = column;
        while (end < ScreenModel::kColumns &&
               same(screen.cell(row, column), screen.cell(row, end + 1))) {
            ++end;
        }
        write(column, end);
        column = end + 1;
    }
}

// The patterns for the shades the screen uses, one per glyph and colour.
void writeShadePatterns(std::ostringstream& svg, const ScreenModel& screen) {
    // The set drops duplicates and sorts by code, then colour, so the definitions come out in the
    // same order each time.
    std::set<std::pair<std::uint8_t, int>> shades;
    for (int row = 1; row <= kPictureRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            if (isShade(cell.code)) {
                shades.insert({cell.code, steadyForeground(cell)});
            }
        }
    }
    if (shades.empty()) {
        return;
    }
    svg << "<defs>\n";
    for (const auto& [code, colour] : shades) {
        svg << shadePattern(code, colour) << "\n";
    }
    svg << "</defs>\n";
}

// The row's backgrounds other than black, each run of one colour as one rectangle.
void writeBackgrounds(std::ostringstream& svg, const ScreenModel& screen, int row) {
    const int top = (row - 1) * kCellHeight;
    forEachRun(
        screen, row,
        [](const Cell& a, const Cell& b) { return shownBackground(a) == shownBackground(b); },
        [&](int first, int last) {
            const int background = shownBackground(screen.cell(row, first));
            // Black is skipped because svgPicture has already painted the whole picture with
            // colour 0.
            if (background != 0) {
                writeRect(svg, (first - 1) * kCellWidth, top, (last - first + 1) * kCellWidth,
                          kCellHeight, colourName(background));
            }
        });
}

// The row's block glyphs, a run of full-width ones (a bar, an edge) as one rectangle.
void writeBlocks(std::ostringstream& svg, const ScreenModel& screen, int row) {
    const int top = (row - 1) * kCellHeight;
    forEachRun(
        screen, row,
        [](const Cell& a, const Cell& b) {
            // The background may change within a run, as it is already drawn underneath.
            return a.code == b.code && steadyForeground(a) == steadyForeground(b);
        },
        [&](int first, int last) {
            const Cell& cell = screen.cell(row, first);
            if (!isShape(cell.code)) {
                return;
            }
            const Area area = coveredArea(cell.code);
            const std::string fill = isShade(cell.code)
                                         ? "url(#shade" + std::to_string(cell.code) + "-" +
                                               std::to_string(steadyForeground(cell)) + ")"
                                         : colourName(steadyForeground(cell));
            // Glyphs as wide as the cell touch their neighbours, so the run becomes one rectangle.
            // Left and right halves leave gaps and need one each: left halves in columns 3 to 5
            // start at x 16, 24 and 32, each 4 wide.
            if (area.width == kCellWidth) {
                writeRect(svg, (first - 1) * kCellWidth, top + area.y,
                          (last - first + 1) * kCellWidth, area.height, fill);
                return;
            }
            for (int column = first; column <= last; ++column) {
                writeRect(svg, (column - 1) * kCellWidth + area.x, top + area.y, area.width,
                          area.height, fill);
            }
        });
}

// The row's other glyphs, one text element per run of one colour, each glyph centred on its
// cell whatever the font's own advance.
void writeText(std::ostringstream& svg, const ScreenModel& screen, int row) {
    // The baseline lies 12 units below the top of the cell, leaving 4 for descenders: row 2 starts
    // at 16 and has its baseline at 28.
    const int baseline = (row - 1) * kCellHeight + 12;
    auto isText = [](const Cell& cell) { return !isShape(cell.code) && !isBlank(cell.code); };
    forEachRun(
        screen, row,
        [&](const Cell& a, const Cell& b) {
            // Cells without text match whatever their colours, so they are passed over as one run.
            // A blank therefore ends a text run, and two words become two elements.
            return isText(a) == isText(b) &&
                   (!isText(a) || steadyForeground(a) == steadyForeground(b));
        },
        [&](int first, int last) {
            const Cell& firstCell = screen.cell(row, first);
            if (!isText(firstCell)) {
                return;
            }
            std::string glyphs;
            std::string places;
            for (int column = first; column <= last; ++column) {
                glyphs +=
                    platform::utf8Encode(platform::unicodeForCp437(screen.cell(row, column).code));
                // One x for each glyph, the middle of its cell: columns 1 to 3 give "4 12 20".
                // With the middle anchor, each glyph is centred on its own x.
                places += (column == first ? "" : " ") +
                          std::to_string((column - 1) * kCellWidth + kCellWidth / 2);
            }
            svg << "<text x=\"" << places << "\" y=\"" << baseline << "\" fill=\""
                << colourName(steadyForeground(firstCell))
                << "\" font-family=\"DejaVu Sans Mono,Menlo,Consolas,monospace\" "
                   "font-size=\"13\" text-anchor=\"middle\">"
                << escapedForXml(glyphs) << "</text>\n";
        });
}

}  // namespace

std::string svgPicture(const ScreenModel& screen) {
    const int width = ScreenModel::kColumns * kCellWidth;
    const int height = kPictureRows * kCellHeight;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\">\n";
    writeShadePatterns(svg, screen);
    // This must come before the rows, since it would cover whatever was drawn earlier.
    writeRect(svg, 0, 0, width, height, colourName(0));
    for (int row = 1; row <= kPictureRows; ++row) {
        writeBackgrounds(svg, screen, row);
        writeBlocks(svg, screen, row);
        writeText(svg, screen, row);
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace pictures
