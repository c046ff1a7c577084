// The game draws code page 437's glyphs as UTF-8 whatever locale it is started in: a terminal
// that speaks UTF-8 shows the blocks even when LANG and LC_ALL say plain C.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/game_player.h"
#include "support/game_screens.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"

namespace {

using namespace testsupport;

struct LocaleCase {
    const char* name;
    std::vector<std::string> environment;
};

void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.name;
}

class Locale : public TerminalTest<::testing::TestWithParam<LocaleCase>> {};

TEST_P(Locale, GlyphsAreDrawnAndTypedAsInUtf8) {
    SessionOptions options;
    options.program = game();
    options.environment = GetParam().environment;
    TmuxSession session(options);

    const TmuxSession::WaitResult title = session.waitForText(kNamePrompt, 10, 5);
    ASSERT_TRUE(title.found) << title.screen.dump();
    {
        const ScreenOnFailure report(title.screen, "of the title");
        expectTitleFrame(title.screen);
    }
    // A name with a character outside ASCII, typed as the UTF-8 terminal sends it.
    std::optional<CreatedBean> bean;
    ASSERT_TRUE(startFight(session, "Zoé", "red", &bean)) << session.capture().dump();
    EXPECT_EQ(bean->name, "Zoé");
    const CapturedScreen arena = session.capture();
    const ScreenOnFailure report(arena, "of the arena");
    EXPECT_TRUE(showsText(arena, 1, 1, kTopEdge, kCyan));
    EXPECT_TRUE(showsText(arena, 15, 2, kGroundPattern, kGreen));
    EXPECT_TRUE(showsText(arena, 9, 10, "▄█▀█▀█▄", kRed));
    EXPECT_TRUE(showsText(arena, 12, 61, "█▓▒▓█", kLightMagenta));
    EXPECT_TRUE(showsText(arena, 2, 3, "Zoé ", kLightCyan));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, Locale,
    ::testing::Values(LocaleCase{"LangC", {"LANG=C"}}, LocaleCase{"LcAllC", {"LANG=C", "LC_ALL=C"}},
                      LocaleCase{"NoLocaleAtAll", {"LANG"}},
                      LocaleCase{"CtypePosix", {"LANG=C.UTF-8", "LC_CTYPE=POSIX"}}),
    [](const ::testing::TestParamInfo<LocaleCase>& testInfo) { return testInfo.param.name; });

}  // namespace
