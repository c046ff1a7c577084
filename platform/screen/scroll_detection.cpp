#include "platform/screen/scroll_detection.h"

namespace platform {
namespace {

bool sameRow(const ScreenModel& a, int rowOfA, const ScreenModel& b, int rowOfB) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
        if (!(a.cell(rowOfA, column) == b.cell(rowOfB, column))) {
            return false;
        }
    }
    return true;
}

bool blankRow(const ScreenModel& screen, int row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
        if (screen.cell(row, column).code != ' ') {
            return false;
        }
    }
    return true;
}

}  // namespace

int rowsScrolledUp(const ScreenModel& before, const ScreenModel& after) {
    constexpr int kLastRow = ScreenModel::kTextAreaRows;
    // Rows with something on them that stand where they stood, or `rows` higher up; the shift
    // that keeps the most of them is the one the display should make.
    const auto keptRows = [&](int rows) {
        int kept = 0;
        for (int row = 1; row + rows <= kLastRow; ++row) {
            kept += !blankRow(after, row) && sameRow(after, row, before, row + rows);
        }
        return kept;
    };
    int bestRows = 0;
    int mostKept = keptRows(0);
    for (int rows = 1; rows < kLastRow; ++rows) {
        if (const int kept = keptRows(rows); kept > mostKept) {
            bestRows = rows;
            mostKept = kept;
        }
    }
    return bestRows;
}

}  // namespace platform
