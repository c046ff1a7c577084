// What a player types into the bean's name, as a terminal sends it: every glyph the game can
// show is that glyph in the name, a character whose bytes come slowly is still that character,
// and Alt combinations and strings meant for the terminal leave nothing behind. The caret
// shows where the next character goes while a line is typed, and only then; keys typed while
// the game is busy wait for it, as many as the PC's keyboard buffer held.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "support/game_player.h"
#include "support/game_screens.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "support/waited.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

// One thing the player does at the name prompt.
struct Typing {
    enum Kind { text, bytes, key, pause } kind;
    std::string what;  // the text, the bytes, or the key's tmux name
    int pauseMilliseconds = 0;
};

struct NameCase {
    const char* name;
    std::vector<Typing> typing;
    std::string expectedName;  // as the echo and the creation screen show it
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class TypedName : public TerminalTest<::testing::TestWithParam<NameCase>> {};

TEST_P(TypedName, GivesTheNameAPlayerExpects) {
    TmuxSession session(game());
    ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
    for (const Typing& typing : GetParam().typing) {
        switch (typing.kind) {
            case Typing::text:
                session.type(typing.what);
                break;
            case Typing::bytes:
                session.sendBytes(typing.what);
                break;
            case Typing::key:
                session.pressKey(typing.what);
                break;
            case Typing::pause:
                std::this_thread::sleep_for(milliseconds(typing.pauseMilliseconds));
                break;
        }
    }
    const std::string& name = GetParam().expectedName;
    const TmuxSession::WaitResult echoed = session.waitForText(kNamePrompt + name, 10, 5);
    ASSERT_TRUE(echoed.found) << echoed.screen.dump();
    EXPECT_EQ(echoed.screen.text(10, 5, 74),
              kNamePrompt + name + std::string(48 - cellCount(name), ' '))
        << "more on the line than the name:\n"
        << echoed.screen.dump();

    session.pressEnter();
    ASSERT_TRUE(session.waitForText(kColourPrompt, 11, 5).found) << session.capture().dump();
    session.type("red");
    session.pressEnter();
    const TmuxSession::WaitResult created = session.waitForText(" <- " + name + " ", 13, 17);
    ASSERT_TRUE(created.found) << "the bean is not named \"" << name << "\":\n"
                               << created.screen.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Names, TypedName,
    ::testing::Values(
        // A plain key on several keyboard layouts; code 21 of the code page.
        NameCase{"SectionSign", {{Typing::text, "A§B"}}, "A§B"},
        // Code 127: a glyph, not Delete.
        NameCase{"House", {{Typing::text, "ab⌂c"}}, "ab⌂c"},
        // Codes 1, 3, 13 and 8: glyphs, not Ctrl-A, Enter or Backspace.
        NameCase{"GlyphsOfControlCodes", {{Typing::text, "☺♥♪◘¶"}}, "☺♥♪◘¶"},
        // Over a slow link the two bytes of "é" arrive a tenth of a second apart.
        NameCase{"AccentSplitAcrossReads",
                 {{Typing::text, "Zo"},
                  {Typing::bytes, "\xC3"},
                  {Typing::pause, "", 100},
                  {Typing::bytes, "\xA9"},
                  {Typing::text, "e"}},
                 "Zoée"},
        NameCase{
            "AltX", {{Typing::text, "Al"}, {Typing::key, "M-x"}, {Typing::text, "ex"}}, "Alex"},
        NameCase{"WindowTitleString",
                 {{Typing::text, "Bo"}, {Typing::bytes, "\x1b]0;PWNED\x07"}, {Typing::text, "b"}},
                 "Bob"},
        NameCase{"DeviceControlString",
                 {{Typing::text, "Bo"}, {Typing::bytes, "\x1bP+q544e\x1b\\"}, {Typing::text, "b"}},
                 "Bob"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class Caret : public TerminalTest<> {
  protected:
    // Whether tmux shows the cursor, and where (rows and columns from 1).
    std::string caret(const TmuxSession& session) const {
        return session.paneFormat("#{cursor_flag} #{cursor_y} #{cursor_x}");
    }
    static std::string shownAt(int row, int column) {
        return "1 " + std::to_string(row - 1) + " " + std::to_string(column - 1);
    }
};

TEST_F(Caret, ShowsAtTheTypingPositionOfEachPromptAndNowhereElse) {
    TmuxSession session(game());
    ASSERT_TRUE(came(session.waitForText("K A Z O O T R O N", 3, 12)));
    // The title's tune plays before the prompt, with the caret hidden.
    EXPECT_EQ(session.paneFormat("#{cursor_flag}"), "0");

    ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
    const auto atColumn = [&](int row, int column) {
        return session
            .waitFor([&](const CapturedScreen&) { return caret(session) == shownAt(row, column); },
                     milliseconds(3000))
            .found;
    };
    EXPECT_TRUE(atColumn(10, 31)) << caret(session);
    session.type("Bo");
    EXPECT_TRUE(atColumn(10, 33)) << caret(session);
    session.pressEnter();
    ASSERT_TRUE(came(session.waitForText(kColourPrompt, 11, 5)));
    EXPECT_TRUE(atColumn(11, 31)) << caret(session);
    session.type("red");
    session.pressEnter();
    ASSERT_TRUE(session.waitForText("Bo has ", 20, 5).found) << session.capture().dump();
    EXPECT_EQ(session.paneFormat("#{cursor_flag}"), "0") << "shown at the creation screen's key";
    session.pressKey("Space");
    ASSERT_TRUE(came(session.waitForText(firstTurnPrompt("Bo"), 18, 3)));
    EXPECT_EQ(session.paneFormat("#{cursor_flag}"), "0") << "shown at the turn prompt";

    session.signalProgram(SIGTERM);
    ASSERT_TRUE(session.waitForExit().has_value());
    EXPECT_EQ(session.paneFormat("#{cursor_flag}"), "1") << "left hidden after the game";
}

TEST_F(Caret, StaysHiddenThroughAShow) {
    SessionOptions options;
    options.program = failingProgram();
    options.arguments = {"sugarlips"};
    TmuxSession session(options);
    ASSERT_TRUE(came(session.waitForText("K A Z O O T R O N", 3, 12)));
    session.pressKey("Space");
    // Looked at again and again while the flood and the scene play, and at the key after.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    int looks = 0;
    while (std::chrono::steady_clock::now() < end) {
        ASSERT_EQ(session.paneFormat("#{cursor_flag}"), "0") << "look " << looks << ":\n"
                                                             << session.capture().dump();
        ++looks;
        std::this_thread::sleep_for(milliseconds(50));
    }
}

// The title's tune plays before the name is asked for: keys typed meanwhile wait, the first
// fifteen of them, and go into the name.
TEST(Typeahead, KeysTypedWhileTheGameIsBusyWaitFifteenAtMost) {
    if (!TmuxSession::tmuxAvailable()) {
        KAZOOTRON_SKIP_FOR_MISSING(
            "tmux is not installed; the end-to-end tests need it to give "
            "the game a terminal");
    }
    TmuxSession session(programNamedBy("KAZOOTRON_BINARY"));
    ASSERT_TRUE(came(session.waitForText("K A Z O O T R O N", 3, 12)));
    ASSERT_FALSE(session.capture().contains(kNamePrompt)) << "the tune was over too soon";
    session.type("abcdefghijklmnopqrstuvwxyz0123456789");
    const TmuxSession::WaitResult asked = session.waitForText(kNamePrompt, 10, 5);
    ASSERT_TRUE(asked.found) << asked.screen.dump();
    const TmuxSession::WaitResult typed =
        session.waitForText(kNamePrompt + "abcdefghijklmno ", 10, 5, milliseconds(3000));
    ASSERT_TRUE(typed.found) << typed.screen.dump();
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(session.capture().text(10, 5, 74),
              kNamePrompt + "abcdefghijklmno" + std::string(33, ' '))
        << "more than fifteen keys were kept:\n"
        << session.capture().dump();
}

}  // namespace
