#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The length in bytes of the UTF-8 character that begins with `lead`.
std::size_t utf8Length(unsigned char lead);
// The number of characters, and so of terminal cells, in a UTF-8 text.
int cellCount(std::string_view text);

// A colour as the terminal was told it: kDefaultColour, 0-7 for the basic colours, 8-15 for
// their bright forms, 16-255 for the rest of the xterm 256-colour palette, and kTrueColour
// plus 0xRRGGBB for a direct colour.
inline constexpr int kDefaultColour = -1;
inline constexpr int kTrueColour = 1 << 24;

// One cell of a terminal screen as tmux holds it.
struct TerminalCell {
    bool operator==(const TerminalCell&) const = default;
    std::string glyph = " ";  // the cell's character, UTF-8 encoded
    int foreground = kDefaultColour;
    int background = kDefaultColour;
    bool bold = false;
    bool blink = false;
};

// A picture of a terminal screen, built from the output of `tmux capture-pane -p -e -N`:
// the text with the SGR escapes that give each cell its colours.
class CapturedScreen {
  public:
    CapturedScreen(int rows, int columns);
    static CapturedScreen parse(std::string_view captured, int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // Rows and columns count from 1, as the game counts them.
    const TerminalCell& cell(int row, int column) const;
    // The glyphs of `length` cells from (row, column), joined; trailing blanks kept.
    std::string text(int row, int column, int length) const;
    std::string rowText(int row) const;
    bool contains(std::string_view text) const;
    // Every cell the same in glyph, colours and attributes.
    bool operator==(const CapturedScreen& other) const;
    // The whole screen as plain text, one numbered line a row, for failure messages.
    std::string dump() const;

  private:
    TerminalCell& at(int row, int column);

    int rows_;
    int columns_;
    std::vector<TerminalCell> cells_;
};

// What tells `actual` from `expected`, for a failure message: each cell that differs (the
// first 20 of them) with its glyph, colours, bold and blink on both screens, and a count of the
// rest; or a difference of size. Empty when the screens are the same.
std::string screenDifferences(const CapturedScreen& expected, const CapturedScreen& actual);

// Both screens in full, then what differs between them.
std::string describeScreens(const CapturedScreen& expected, const CapturedScreen& actual);

}  // namespace testsupport
