#pragma once

// What the game's screens look like in a terminal, for the end-to-end tests to check them
// against: its colours as the terminal shows them, its fixed texts, and checks of texts in
// their colours.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/captured_screen.h"

namespace testsupport {

// Text-mode colours of the game's screens.
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kGreen = 2;
inline constexpr int kMagenta = 5;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;

inline const std::string kNamePrompt = "What is your bean's name? ";
inline const std::string kColourPrompt = "What colour is your bean? ";

std::string repeated(const std::string& glyph, int count);

inline const std::string kFullBar = repeated("█", 80);
inline const std::string kTitleSideLine = "██" + std::string(76, ' ') + "██";
inline const std::string kTopEdge = "█" + repeated("▀", 78) + "█";
inline const std::string kBottomEdge = "█" + repeated("▄", 78) + "█";
inline const std::string kGroundPattern =
    "▓░▓▒▓█▓▓▒▓▒▒▓▓█▒░▓░▒▓█░▓▒█░▓▒█░▓▒▓█▓▓▒▓▒▒▓▓█▒░▓░▒▓█░▓▒█░▓▒█░▓▒▓█▓▓▒▓▒▒▓▓█▒░▓░▒";
inline const std::vector<int> kFlowerColumns = {5, 8, 16, 18, 22, 30, 35, 48, 55, 60, 68};

// How the terminal shows a text-mode colour: the game asks for the nearest entry of the
// 256-colour palette.
int shown(int textModeColour);

std::vector<std::string> glyphsOf(const std::string& text);

// The text stands at (row, column), and each of its visible characters in the colour.
::testing::AssertionResult showsText(const CapturedScreen& screen, int row, int column,
                                     const std::string& text, int textModeColour);
::testing::AssertionResult rowIsBlank(const CapturedScreen& screen, int row);

// The frame of the title screen, which the creation texts are written into.
void expectTitleFrame(const CapturedScreen& screen);

// Prints the screen a stage of a test was checked against, once, if the stage found a fault.
class ScreenOnFailure {
  public:
    ScreenOnFailure(const CapturedScreen& screen, const char* stage);
    ~ScreenOnFailure();
    ScreenOnFailure(const ScreenOnFailure&) = delete;
    ScreenOnFailure& operator=(const ScreenOnFailure&) = delete;

  private:
    const CapturedScreen& screen_;
    const char* stage_;
    int failuresBefore_;
};

// Whether `stty -a` output names the mode as on ("echo", not "-echo").
bool sttyModeIsOn(const std::string& sttyAll, const std::string& mode);

// The number in the text (row, column) onwards, if it matches the pattern's one group.
std::optional<int> numberIn(const CapturedScreen& screen, int row, int column,
                            const std::string& pattern);

}  // namespace testsupport
