// The shared table of typing, played on the test back end: the keys go through the same
// typeahead as on every key source, and the game's next prompt shows what the table says. The
// terminal's end-to-end tests and the browser tests play the same table on the real editions.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/testing/screen_text.h"
#include "support/typing_cases.h"

namespace {

using testsupport::TypingCase;

std::vector<TypingCase> tableOrNothing() {
    try {
        return testsupport::loadTypingCases();
    } catch (const std::runtime_error&) {
        return {};  // TypingTableFile.Loads says why
    }
}

TEST(TypingTableFile, Loads) {
    EXPECT_NO_THROW(testsupport::loadTypingCases());
}

class TypingTable : public ::testing::TestWithParam<TypingCase> {};

TEST_P(TypingTable, TheNextPromptShowsWhatWasTyped) {
    const platform::ScreenModel screen = testsupport::screenAfterTyping(GetParam());
    const std::string differences =
        testsupport::rowsDifferingFrom(GetParam(), [&](int row, int column, int length) {
            return platform::testing::glyphsAt(screen, row, column, length);
        });
    EXPECT_EQ(differences, "") << GetParam().about << ":\n" << platform::testing::describe(screen);
    EXPECT_TRUE(screen.caretShown()) << "the game waits at a prompt";
}

INSTANTIATE_TEST_SUITE_P(Cases, TypingTable, ::testing::ValuesIn(tableOrNothing()),
                         [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
