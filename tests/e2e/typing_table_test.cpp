// The shared table of typing played on the real terminal: keys typed during the title's tune,
// pastes, glyphs, Backspace, Enter and held keys reach the game as a terminal sends them, and
// the next prompt is the test back end's screen for the same case, row for row.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/screen_text.h"
#include "support/game_screens.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "support/typing_cases.h"
#include "support/waited.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

// Slower than any game takes a key, and about the pace of a key's auto-repeat.
constexpr milliseconds kBetweenKeys{40};

std::vector<TypingCase> tableOrNothing() {
    try {
        return loadTypingCases();
    } catch (const std::runtime_error&) {
        return {};  // the unit test TypingTableFile.Loads says why
    }
}

// The first row where the terminal's text differs from the model's; empty if none.
std::string firstRowDiffering(const CapturedScreen& shown, const platform::ScreenModel& model) {
    for (int row = 1; row <= platform::ScreenModel::kTextAreaRows; ++row) {
        const std::string expected =
            platform::testing::glyphsAt(model, row, 1, platform::ScreenModel::kColumns);
        if (shown.rowText(row) != expected) {
            return "row " + std::to_string(row) + ": the terminal shows\n\"" + shown.rowText(row) +
                   "\", the test back end\n\"" + expected + "\"";
        }
    }
    return "";
}

class TypingOnTheTerminal : public TerminalTest<::testing::TestWithParam<TypingCase>> {};

TEST_P(TypingOnTheTerminal, TheNextPromptIsTheTestBackEndsScreen) {
    const TypingCase& typingCase = GetParam();
    TmuxSession session(game());
    ASSERT_TRUE(came(session.waitForText("K A Z O O T R O N", 3, 12)));
    std::string typedAhead;
    for (const TypingStep& step : typingCase.steps) {
        if (step.when == TypingStep::When::title) {
            for (const std::string& key : terminalKeysOf(step)) {
                typedAhead += key;
            }
        }
    }
    if (!typedAhead.empty()) {
        ASSERT_FALSE(session.capture().contains(kNamePrompt)) << "the tune was over too soon";
        session.sendBytes(typedAhead);
    }
    ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
    for (const TypingStep& step : typingCase.steps) {
        if (step.when == TypingStep::When::title) {
            continue;
        }
        for (const std::string& key : terminalKeysOf(step)) {
            session.sendBytes(key);
            std::this_thread::sleep_for(kBetweenKeys);
        }
    }

    const platform::ScreenModel model = screenAfterTyping(typingCase);
    std::string difference;
    const auto same = [&](const CapturedScreen& shown) {
        difference = firstRowDiffering(shown, model);
        return difference.empty();
    };
    const TmuxSession::WaitResult shown = session.waitFor(same, milliseconds(5000));
    ASSERT_TRUE(shown.found) << typingCase.about << ": " << difference;
    // Nothing more comes in afterwards: the keys the typeahead lost stay lost.
    std::this_thread::sleep_for(milliseconds(300));
    const CapturedScreen settled = session.capture();
    EXPECT_TRUE(same(settled)) << typingCase.about << ", later: " << difference;
    EXPECT_EQ(rowsDifferingFrom(typingCase,
                                [&](int row, int column, int length) {
                                    return settled.text(row, column, length);
                                }),
              "");
}

INSTANTIATE_TEST_SUITE_P(Cases, TypingOnTheTerminal, ::testing::ValuesIn(tableOrNothing()),
                         [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
