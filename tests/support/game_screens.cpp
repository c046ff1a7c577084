/*
 * Compares captured screens with the texts and colours the game should show. Expected texts are
 * split into characters, because one character fills one cell however many bytes it takes, and
 * text-mode colours are mapped to palette entries before they are compared. The checks return
 * assertion results that name the first difference, and a scope guard prints the whole screen if
 * its stage added test results.
 */
#include "support/game_screens.h"

#include <iostream>
#include <regex>
#include <sstream>

#include "platform/screen/palette.h"

namespace testsupport {
namespace {

int failureCount() {
    // Works only while a test is running, since GoogleTest has no current test info outside one.
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

}  // namespace

std::string repeated(const std::string& glyph, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) {
        result += glyph;
    }
    return result;
}

int shown(int textModeColour) {
    return platform::nearestXterm256Colour(textModeColour);
}

std::vector<std::string> glyphsOf(const std::string& text) {
    std::vector<std::string> glyphs;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8Length(static_cast<unsigned char>(text[i]));
        glyphs.push_back(text.substr(i, length));
        i += length;
    }
    return glyphs;
}

::testing::AssertionResult showsText(const CapturedScreen& screen, int row, int column,
                                     const std::string& text, int textModeColour) {
    const std::vector<std::string> glyphs = glyphsOf(text);
    const std::string found = screen.text(row, column, static_cast<int>(glyphs.size()));
    // Text is compared before colour. An expected text that reaches past the right edge fails
    // here, since the captured text is clipped, so the cell lookups below stay on the screen.
    if (found != text) {
        return ::testing::AssertionFailure()
               << "row " << row << " from column " << column << " shows \"" << found << "\", not \""
               << text << "\"";
    }
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const int c = column + static_cast<int>(i);
        const int foreground = screen.cell(row, c).foreground;
        // The foreground of a blank cannot be seen, so it is not compared.
        if (glyphs[i] != " " && foreground != shown(textModeColour)) {
            return ::testing::AssertionFailure()
                   << "row " << row << ", column " << c << " (\"" << glyphs[i]
                   << "\") has foreground " << foreground << ", not " << shown(textModeColour)
                   << " (text-mode colour " << textModeColour << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult rowIsBlank(const CapturedScreen& screen, int row) {
    // The colour 0 has no effect here, because blanks are compared by glyph alone.
    return showsText(screen, row, 1, std::string(80, ' '), 0);
}

void expectTitleFrame(const CapturedScreen& screen) {
    // Rows 1, 5 and 22 are full bars; the rows between them have only the two-cell side bars, at
    // columns 1 and 79.
    for (const int row : {1, 5, 22}) {
        EXPECT_TRUE(showsText(screen, row, 1, kFullBar, kMagenta));
    }
    for (int row = 2; row <= 21; ++row) {
        if (row != 5) {
            EXPECT_TRUE(showsText(screen, row, 1, "██", kMagenta));
            EXPECT_TRUE(showsText(screen, row, 79, "██", kMagenta));
        }
    }
}

// Keeps a reference to the screen and the bare pointer to the stage name, so both must outlive
// this object. The count taken here is what the destructor compares with, so it has to be created
// before the stage's checks.
ScreenOnFailure::ScreenOnFailure(const CapturedScreen& screen, const char* stage)
    : screen_(screen), stage_(stage), failuresBefore_(failureCount()) {}

ScreenOnFailure::~ScreenOnFailure() {
    if (failureCount() > failuresBefore_) {
        std::cout << "The screen " << stage_ << ":\n" << screen_.dump();
    }
}

bool sttyModeIsOn(const std::string& sttyAll, const std::string& mode) {
    std::istringstream words(sttyAll);
    for (std::string word; words >> word;) {
        // Whole words are compared, so "echo" is not found in "-echo" or "echoe".
        if (word == mode) {
            return true;
        }
    }
    return false;
}

std::optional<int> numberIn(const CapturedScreen& screen, int row, int column,
                            const std::string& pattern) {
    std::smatch match;
    // Reads up to column 80: from column 5 that is 76 cells.
    const std::string text = screen.text(row, column, 81 - column);
    // The whole text must match, so the pattern has to cover trailing blanks and any frame to the
    // right of the number.
    if (!std::regex_match(text, match, std::regex(pattern))) {
        return std::nullopt;
    }
    return std::stoi(match[1].str());
}

}  // namespace testsupport
