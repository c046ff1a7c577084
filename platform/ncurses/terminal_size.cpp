/*
 * Settles which size the game goes by and puts that choice into words. chooseTerminalSize takes
 * the first source that gives both numbers above zero, and keeps the raw report beside the choice
 * so that describeSize can name both. sizeToDrawIn stands apart from this: it limits whatever size
 * it is handed and leaves the measured one as it was.
 */
#include "platform/ncurses/terminal_size.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace platform {
namespace {

// Larger than any window: a number beyond it is taken to mean "very large", and counts as
// this, so that nothing downstream overflows.
constexpr int kLargestDimension = 9999;

std::optional<int> dimensionIn(const char* variable) {
    if (variable == nullptr || *variable == '\0') {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : std::string_view(variable)) {
        // A sign, a space or a trailing letter makes the whole text count as no number: "-5" and
        // "80x" both give nothing.
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Capped at every digit, not at the end, so the sum never passes 99999 however long the
        // text is: "123456" goes 1, 12, 123, 1234, 9999, 9999.
        value = std::min(value * 10 + (c - '0'), kLargestDimension);
    }
    return value > 0 ? std::optional<int>(value) : std::nullopt;
}

// Any size a terminal reports is believed, however large: the game needs only 80x24 of it.
bool usable(RowsAndColumns size) {
    return size.heightRows > 0 && size.widthColumns > 0;
}

std::string sizeText(int rows, int columns) {
    return std::to_string(columns) + "x" + std::to_string(rows);
}

}  // namespace

TerminalSize chooseTerminalSize(RowsAndColumns reported, const char* linesVariable,
                                const char* columnsVariable, RowsAndColumns described) {
    TerminalSize size;
    size.reported = reported;
    if (usable(reported)) {
        size.heightRows = reported.heightRows;
        size.widthColumns = reported.widthColumns;
        size.source = SizeSource::reported;
        return size;
    }
    const std::optional<int> lines = dimensionIn(linesVariable);
    const std::optional<int> columns = dimensionIn(columnsVariable);
    // Both or neither: with only one of them usable, the two sizes are not mixed and terminfo is
    // asked. If that fails too, the size stays 0x0 and its source unknown.
    if (lines && columns) {
        size.heightRows = *lines;
        size.widthColumns = *columns;
        size.source = SizeSource::environment;
    } else if (usable(described)) {
        size.heightRows = described.heightRows;
        size.widthColumns = described.widthColumns;
        size.source = SizeSource::description;
    }
    return size;
}

RowsAndColumns sizeToDrawIn(RowsAndColumns size) {
    // The lower bound turns an unknown 0x0 into 1x1.
    return {std::clamp(size.heightRows, 1, kMostRowsDrawnIn),
            std::clamp(size.widthColumns, 1, kMostColumnsDrawnIn)};
}

std::string describeSize(const TerminalSize& size) {
    const std::string reported =
        "it reports " + sizeText(size.reported.heightRows, size.reported.widthColumns);
    switch (size.source) {
        case SizeSource::reported:
            return "it is now " + sizeText(size.heightRows, size.widthColumns);
        case SizeSource::environment:
            return reported + "; LINES and COLUMNS say " +
                   sizeText(size.heightRows, size.widthColumns);
        case SizeSource::description:
            return reported + "; its terminfo entry says " +
                   sizeText(size.heightRows, size.widthColumns);
        case SizeSource::unknown:
            break;
    }
    return reported;
}

}  // namespace platform
