/*
 * Turns captured terminal text into a grid of cells, and describes grids and their differences for
 * failure messages. Parsing walks the bytes once: SGR escapes change a pen, and each printable
 * character stores a copy of that pen with its own glyph at the current row and column. Readers
 * then go through the bounds-checked accessor, with rows and columns counted from 1. The text
 * search, the dump and the comparison report are all built on that accessor.
 */
#include "support/captured_screen.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace testsupport {

std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    // Stray continuation bytes and invalid leads count as one byte, so a loop that steps by this
    // length always moves forward.
    return 1;
}

int cellCount(std::string_view text) {
    int cells = 0;
    // Steps from lead byte to lead byte: "█a" is four bytes but two cells.
    for (std::size_t i = 0; i < text.size(); i += utf8Length(static_cast<unsigned char>(text[i]))) {
        ++cells;
    }
    return cells;
}

namespace {

// One SGR parameter with its colon-separated sub-parameters ("38:5:127" is one parameter).
using SgrParameter = std::vector<int>;

std::vector<SgrParameter> splitSgr(std::string_view parameters) {
    std::vector<SgrParameter> result;
    // Starting with one zero means there is always a parameter: an empty SGR text gives {0}, a
    // reset. "1;48:5:20" gives {1} and {48, 5, 20}.
    SgrParameter current{0};
    for (const char c : parameters) {
        if (c >= '0' && c <= '9') {
            current.back() = current.back() * 10 + (c - '0');
        } else if (c == ':') {
            current.push_back(0);
        } else if (c == ';') {
            result.push_back(current);
            current = {0};
        }
    }
    result.push_back(current);
    return result;
}

// Reads an extended colour (after 38 or 48) from its sub-parameters or, in the semicolon
// form, from the parameters that follow; advances `index` past what it used.
int extendedColour(const std::vector<SgrParameter>& parameters, std::size_t& index) {
    std::vector<int> values;
    if (parameters[index].size() > 1) {
        values.assign(parameters[index].begin() + 1, parameters[index].end());
    } else {
        // The semicolon form does not say how many values follow, so the mode decides: 2 takes
        // itself and three components, anything else takes itself and one palette index. Text that
        // ends early leaves fewer values.
        const std::size_t wanted =
            index + 1 < parameters.size() && parameters[index + 1][0] == 2 ? 4 : 2;
        for (std::size_t k = 1; k <= wanted && index + 1 < parameters.size(); ++k) {
            // The index stops on the last parameter used, because the caller's loop steps past it.
            values.push_back(parameters[++index][0]);
        }
    }
    if (values.size() >= 2 && values[0] == 5) {
        return values[1];
    }
    if (values.size() >= 4 && values[0] == 2) {
        // Counting from the end copes with an extra field before the components: "38:2::255:128:0"
        // gives {2, 0, 255, 128, 0}, so first is 2 and the colour is kTrueColour plus 0xFF8000.
        const std::size_t first = values.size() - 3;
        return kTrueColour | (values[first] << 16) | (values[first + 1] << 8) | values[first + 2];
    }
    return kDefaultColour;
}

// Applies the codes from left to right, so later ones win, and ignores codes it does not know. The
// pen is changed in place and keeps whatever the codes do not mention.
void applySgr(TerminalCell& pen, std::string_view parameterText) {
    const std::vector<SgrParameter> parameters = splitSgr(parameterText);
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        const int code = parameters[index][0];
        if (code == 0) {
            pen = TerminalCell{};
        } else if (code == 1) {
            pen.bold = true;
        } else if (code == 22) {
            pen.bold = false;
        } else if (code == 5 || code == 6) {
            pen.blink = true;
        } else if (code == 25) {
            pen.blink = false;
        } else if (code >= 30 && code <= 37) {
            pen.foreground = code - 30;
        } else if (code >= 90 && code <= 97) {
            // The bright forms follow the eight basic colours: 90 becomes 8 and 97 becomes 15.
            pen.foreground = code - 90 + 8;
        } else if (code == 39) {
            pen.foreground = kDefaultColour;
        } else if (code >= 40 && code <= 47) {
            pen.background = code - 40;
        } else if (code >= 100 && code <= 107) {
            pen.background = code - 100 + 8;
        } else if (code == 49) {
            pen.background = kDefaultColour;
        } else if (code == 38) {
            // The call also consumes the colour's values. Left in the loop, the 5 and the 1 of
            // "38;5;1" would be taken for blink and bold.
            pen.foreground = extendedColour(parameters, index);
        } else if (code == 48) {
            pen.background = extendedColour(parameters, index);
        }
    }
}

}  // namespace

// Every cell begins as a blank in the default colours, and stays so where the captured text does
// not reach.
CapturedScreen::CapturedScreen(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

// Does not check its range, so callers must. With 80 columns, row 2, column 3 is index 82.
TerminalCell& CapturedScreen::at(int row, int column) {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

const TerminalCell& CapturedScreen::cell(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > columns_) {
        throw std::out_of_range("no cell at row " + std::to_string(row) + ", column " +
                                std::to_string(column));
    }
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

CapturedScreen CapturedScreen::parse(std::string_view captured, int rows, int columns) {
    CapturedScreen screen(rows, columns);
    // tmux carries the pen from one line to the next, so the state does too.
    TerminalCell pen;
    int row = 1;
    int column = 1;
    std::size_t i = 0;
    while (i < captured.size()) {
        const auto byte = static_cast<unsigned char>(captured[i]);
        if (byte == 0x1B) {
            if (i + 1 < captured.size() && captured[i + 1] == '[') {
                std::size_t end = i + 2;
                // A control sequence runs to its first byte from 0x40 to 0x7E. Only those ending
                // in "m" have an effect; the others are skipped whole so that their parameters do
                // not land in cells.
                while (end < captured.size() && (captured[end] < 0x40 || captured[end] > 0x7E)) {
                    ++end;
                }
                if (end < captured.size() && captured[end] == 'm') {
                    applySgr(pen, captured.substr(i + 2, end - i - 2));
                }
                // An unfinished sequence leaves end at the text's size, so this steps beyond it
                // and the outer loop stops.
                i = end + 1;
            } else if (i + 1 < captured.size() && captured[i + 1] == ']') {
                // An operating system command runs to a bell or a string terminator.
                std::size_t end = i + 2;
                while (end < captured.size() && captured[end] != '\a' &&
                       !(captured[end] == 0x1B && end + 1 < captured.size() &&
                         captured[end + 1] == '\\')) {
                    ++end;
                }
                // The string terminator is two bytes, escape and backslash, while the bell is one.
                i = end + (end < captured.size() && captured[end] == 0x1B ? 2 : 1);
            } else {
                // Any other escape: intermediate bytes, then one final byte.
                std::size_t end = i + 1;
                while (end < captured.size() && captured[end] >= 0x20 && captured[end] <= 0x2F) {
                    ++end;
                }
                i = end + 1;
            }
            continue;
        }
        if (byte == '\n') {
            ++row;
            column = 1;
            ++i;
            continue;
        }
        // Other control characters, carriage returns among them, take no cell.
        if (byte < 0x20 || byte == 0x7F) {
            ++i;
            continue;
        }
        // A character cut short by the end of the text takes only the bytes that are left.
        const std::size_t length = std::min(utf8Length(byte), captured.size() - i);
        // Characters outside the grid are dropped, but the position still advances, so a long line
        // is cut at the right edge and does not wrap.
        if (row <= rows && column <= columns) {
            TerminalCell& cell = screen.at(row, column);
            // Copying the pen sets colours and attributes together; its glyph is only a
            // placeholder, replaced on the next line.
            cell = pen;
            cell.glyph = std::string(captured.substr(i, length));
        }
        ++column;
        i += length;
    }
    return screen;
}

std::string CapturedScreen::text(int row, int column, int length) const {
    std::string result;
    // The length counts cells, not bytes, and the result is shorter where the right edge comes
    // first. A start outside the screen throws from cell().
    for (int c = column; c < column + length && c <= columns_; ++c) {
        result += cell(row, c).glyph;
    }
    return result;
}

std::string CapturedScreen::rowText(int row) const {
    return text(row, 1, columns_);
}

bool CapturedScreen::contains(std::string_view wanted) const {
    // Rows are searched one by one, so a text that runs over a row's end is not found.
    for (int row = 1; row <= rows_; ++row) {
        if (rowText(row).find(wanted) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool CapturedScreen::operator==(const CapturedScreen& other) const {
    // The dimensions matter too: 2 by 6 and 3 by 4 screens hold equally many cells.
    return rows_ == other.rows_ && columns_ == other.columns_ && cells_ == other.cells_;
}

std::string CapturedScreen::dump() const {
    std::ostringstream out;
    for (int row = 1; row <= rows_; ++row) {
        out << (row < 10 ? " " : "") << row << "|" << rowText(row) << "|\n";
    }
    return out.str();
}

namespace {

std::string colourName(int colour) {
    // This test must come before the direct-colour one: -1 has every bit set, so it would pass for
    // a direct colour.
    if (colour == kDefaultColour) {
        return "default";
    }
    if ((colour & kTrueColour) != 0) {
        // Room for "#", six digits and the terminating null.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%06X", colour & 0xFFFFFF);
        return hex;
    }
    return std::to_string(colour);
}

std::string describeCell(const TerminalCell& cell) {
    std::string text = "'" + cell.glyph + "' on " + colourName(cell.background) + " in " +
                       colourName(cell.foreground);
    if (cell.bold) {
        text += ", bold";
    }
    if (cell.blink) {
        text += ", blinking";
    }
    return text;
}

}  // namespace

std::string screenDifferences(const CapturedScreen& expected, const CapturedScreen& actual) {
    std::ostringstream out;
    // Sizes are settled first, since cell() would throw for a place that only one screen has.
    if (expected.rows() != actual.rows() || expected.columns() != actual.columns()) {
        out << "the screens differ in size: " << expected.columns() << "x" << expected.rows()
            << " expected, " << actual.columns() << "x" << actual.rows() << " shown\n";
        return out.str();
    }
    constexpr int kCellsNamed = 20;
    int differing = 0;
    for (int row = 1; row <= expected.rows(); ++row) {
        for (int column = 1; column <= expected.columns(); ++column) {
            const TerminalCell& wanted = expected.cell(row, column);
            const TerminalCell& shown = actual.cell(row, column);
            if (wanted == shown) {
                continue;
            }
            // Counting goes on past the limit so that the last line can give the total: 25
            // differences name 20 cells, then report 5 more.
            if (++differing <= kCellsNamed) {
                out << "row " << row << ", column " << column << ": expected "
                    << describeCell(wanted) << ", shown " << describeCell(shown) << "\n";
            }
        }
    }
    if (differing > kCellsNamed) {
        out << "and " << differing - kCellsNamed << " cells more (" << differing << " in all)\n";
    }
    return out.str();
}

std::string describeScreens(const CapturedScreen& expected, const CapturedScreen& actual) {
    return "expected:\n" + expected.dump() + "shown:\n" + actual.dump() + "what differs:\n" +
           screenDifferences(expected, actual);
}

}  // namespace testsupport
