// The real game in a real (tmux) terminal: what a player sees, key by key, and the state the
// terminal is left in when the game ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_screens.h"
#include "support/stty_words.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"

namespace {

using testsupport::CapturedScreen;
using testsupport::TmuxSession;
using namespace testsupport;

// The tests reach the running game through session_, inherited from TmuxGameTest: they type into
// it, wait for a picture, then check the captured screen.
class GameInTerminal : public TmuxGameTest<> {
  protected:
    // Waits for the name prompt that follows the title screen.
    TmuxSession::WaitResult waitForNamePrompt() const {
        // Row 10, column 5 is where the prompt has to stand. The result also carries the screen,
        // so a caller can dump what was there when the prompt never came.
        return session_->waitForText(kNamePrompt, 10, 5);
    }
};

// Hit points read off the creation screen. They are random, so the arena can only be checked
// against what was read there first.
struct RolledHitPoints {
    int bean;
    int harry;
};

void expectTitleScreenBeforeTheName(const CapturedScreen& title) {
    const ScreenOnFailure report(title, "at the name prompt");
    expectTitleFrame(title);
    // The two leading blanks put the K on column 12, and with the 41 trailing ones the check
    // covers columns 10 to 69, so stray text beside the name fails too.
    EXPECT_TRUE(showsText(title, 3, 10, "  K A Z O O T R O N" + std::string(41, ' '), kYellow));
    EXPECT_TRUE(showsText(
        title, 7, 9, "No beans nor spleens are harmed during the playing of this game.", kYellow));
    EXPECT_TRUE(showsText(title, 10, 5, kNamePrompt, kBrightWhite));
    // Rows 3, 7 and 10 are left out because they carry the text checked above, so the plain side
    // line would not match them.
    for (const int row : {2, 4, 6, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}) {
        EXPECT_TRUE(showsText(title, row, 1, kTitleSideLine, kMagenta)) << "row " << row;
    }
    for (const int row : {23, 24, 25}) {
        EXPECT_TRUE(rowIsBlank(title, row));
    }
}

// The creation screen of a red bean named Bob; gives back the hit points it shows.
std::optional<RolledHitPoints> expectCreationScreenOfBob(const CapturedScreen& creation) {
    const ScreenOnFailure report(creation, "after the colour");
    expectTitleFrame(creation);
    EXPECT_TRUE(showsText(creation, 10, 5, kNamePrompt + "Bob", kBrightWhite));
    EXPECT_TRUE(showsText(creation, 11, 5, kColourPrompt + "red", kBrightWhite));
    // Sign and label are checked apart because their colours differ: the bean's sign takes the
    // colour typed, while its label is bright white from the next column on. On the other side the
    // label's 25 characters from column 36 end just before the spleen's sign on column 61.
    EXPECT_TRUE(showsText(creation, 13, 16, "☻", kRed));
    EXPECT_TRUE(showsText(creation, 13, 17, " <- Bob", kBrightWhite));
    EXPECT_TRUE(showsText(creation, 13, 36, "Harry the Mean Spleen -> ", kBrightWhite));
    EXPECT_TRUE(showsText(creation, 13, 61, "§", kLightMagenta));
    EXPECT_TRUE(showsText(creation, 15, 20, "Randomly Generated Hitpoints/Superpowers", kYellow));
    // Only the start of the line is checked, as the power is drawn at random; the caller has
    // already matched the whole row before it calls this.
    EXPECT_TRUE(showsText(creation, 20, 5, "Bob has ", kBrightWhite));
    // The pattern allows nothing but blanks between the full stop and the frame's right side, so
    // leftovers of other text on the row count as no number.
    const std::optional<int> bean = numberIn(creation, 17, 5, "Bob has (\\d+) hit points\\. *██");
    const std::optional<int> harry =
        numberIn(creation, 18, 5, "Harry has (\\d+) hit points\\. *██");
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the empty result makes the caller stop.
    EXPECT_TRUE(bean && harry) << "no hit points on rows 17 and 18";
    if (!bean || !harry) {
        return std::nullopt;
    }
    // Each fighter has ten possible values, the spleen's lying two higher than the bean's. All
    // have two digits, which the arena's columns rely on.
    EXPECT_GE(*bean, 10);
    EXPECT_LE(*bean, 19);
    EXPECT_GE(*harry, 12);
    EXPECT_LE(*harry, 21);
    // The numbers are put back into their sentences so that the colour of the whole text is
    // checked, not only its wording.
    const std::string beanRow = "Bob has " + std::to_string(*bean) + " hit points.";
    const std::string harryRow = "Harry has " + std::to_string(*harry) + " hit points.";
    EXPECT_TRUE(showsText(creation, 17, 5, beanRow, kBrightWhite));
    EXPECT_TRUE(showsText(creation, 18, 5, harryRow, kBrightWhite));
    return RolledHitPoints{*bean, *harry};
}

// The hit points must come from the creation screen of the same game, since each game rolls its
// own.
void expectArenaOfBob(const CapturedScreen& arena, RolledHitPoints hitPoints) {
    const ScreenOnFailure report(arena, "of the arena");
    EXPECT_TRUE(showsText(arena, 1, 1, kTopEdge, kCyan));
    for (int row = 2; row <= 16; ++row) {
        EXPECT_TRUE(showsText(arena, row, 1, "█", kCyan)) << "row " << row;
        EXPECT_TRUE(showsText(arena, row, 80, "█", kCyan)) << "row " << row;
    }
    EXPECT_TRUE(showsText(arena, 17, 1, kTopEdge, kLightCyan));
    // Row 18 is the battle's message row, which may already hold its first prompt.
    EXPECT_TRUE(showsText(arena, 18, 1, "█", kLightCyan));
    EXPECT_TRUE(showsText(arena, 18, 80, "█", kLightCyan));
    EXPECT_TRUE(showsText(arena, 19, 1, kBottomEdge, kLightCyan));
    EXPECT_TRUE(showsText(arena, 20, 1, kTopEdge, kCyan));
    EXPECT_TRUE(showsText(arena, 21, 1, "█", kCyan));
    EXPECT_TRUE(showsText(arena, 21, 80, "█", kCyan));
    EXPECT_TRUE(showsText(arena, 22, 1, kBottomEdge, kCyan));
    // The wording of the credits is left open: something must start on column 3 in light cyan, and
    // column 79 must stay blank before the border.
    EXPECT_NE(arena.cell(21, 3).glyph, " ") << "no credits line on row 21";
    EXPECT_EQ(arena.cell(21, 3).foreground, shown(kLightCyan));
    EXPECT_TRUE(showsText(arena, 21, 79, " ", kCyan)) << "the credits line runs too far";

    EXPECT_TRUE(showsText(arena, 2, 3, "Bob ", kLightCyan));
    // The blanks around the number are part of the check: 14 must show as " 14 " on columns 3 to
    // 6, so a longer number does not pass.
    EXPECT_TRUE(showsText(arena, 3, 3, " " + std::to_string(hitPoints.bean) + " ", kLightCyan));
    EXPECT_TRUE(showsText(arena, 2, 58, "Harry the Mean Spleen", kLightCyan));
    // With two digits the field fills columns 75 to 78 and so ends under the last letter of the
    // name, which runs from column 58 to 78.
    EXPECT_TRUE(showsText(arena, 3, 75, " " + std::to_string(hitPoints.harry) + " ", kLightCyan));

    // The row is checked cell by cell because red flowers stand among green grass; a missing
    // flower fails, and so does one on a wrong column.
    for (int column = 2; column <= 79; ++column) {
        const bool flower =
            std::find(kFlowerColumns.begin(), kFlowerColumns.end(), column) != kFlowerColumns.end();
        EXPECT_TRUE(showsText(arena, 14, column, flower ? "*" : "_", flower ? kRed : kGreen))
            << "column " << column;
    }
    EXPECT_TRUE(showsText(arena, 15, 2, kGroundPattern, kGreen));
    EXPECT_TRUE(showsText(arena, 16, 2, kGroundPattern, kGreen));

    // Both fighters at home, the bean in its colour.
    EXPECT_TRUE(showsText(arena, 9, 10, "▄█▀█▀█▄", kRed));
    EXPECT_TRUE(showsText(arena, 10, 10, "██▀▀▀██", kRed));
    EXPECT_TRUE(showsText(arena, 11, 8, "▄▀███████▀▄", kRed));
    EXPECT_TRUE(showsText(arena, 12, 10, "▀█████▀", kRed));
    EXPECT_TRUE(showsText(arena, 13, 10, "▄█▀▀▀█▄", kRed));
    EXPECT_TRUE(showsText(arena, 7, 60, "▀█▀ ▀█▀", kLightMagenta));
    EXPECT_TRUE(showsText(arena, 8, 61, "█▄ ▄█", kLightMagenta));
    EXPECT_TRUE(showsText(arena, 9, 59, "▄█▀▀█▀▀█▄", kLightMagenta));
    EXPECT_TRUE(showsText(arena, 10, 60, "██▄█▄██", kLightMagenta));
    EXPECT_TRUE(showsText(arena, 11, 56, "█▄▄▄▄▄███▄▄▄▄▄█", kLightMagenta));
    EXPECT_TRUE(showsText(arena, 12, 61, "█▓▒▓█", kLightMagenta));
    EXPECT_TRUE(showsText(arena, 13, 59, "▄███████▄", kLightMagenta));
    for (const int row : {23, 24, 25}) {
        EXPECT_TRUE(rowIsBlank(arena, row));
    }
}

// Follows one game from title to arena. Each step waits for its screen before the next keys are
// sent, and an ASSERT stops the test where a later step would have nothing to work on.
TEST_F(GameInTerminal, TitleCreationAndArenaShowWhatThePlayerTyped) {
    const TmuxSession::WaitResult title = waitForNamePrompt();
    ASSERT_TRUE(title.found) << "no name prompt on row 10:\n" << title.screen.dump();
    expectTitleScreenBeforeTheName(title.screen);

    session_->type("Bob");
    session_->pressEnter();
    const TmuxSession::WaitResult colourPrompt = session_->waitForText(kColourPrompt, 11, 5);
    ASSERT_TRUE(colourPrompt.found) << "no colour prompt on row 11:\n"
                                    << colourPrompt.screen.dump();
    EXPECT_TRUE(showsText(colourPrompt.screen, 10, 5, kNamePrompt + "Bob", kBrightWhite));
    session_->type("red");
    session_->pressEnter();

    // The superpower on row 20 is the last thing creation writes.
    const std::regex powerLine(
        "Bob has (?:SUGARLIPS|WATERNOSE|FLATULENCE|THIRD EYE|VAMPIRISM|LAVA BREATH|"
        "ATTRACTIVENESS|FROG TONGUE|WEIRD BIRTHMARK|SPACE-AGE GLASSES)\\. *██");
    // The match must cover columns 5 to 80 in full, right side of the frame included, so a row
    // still being written does not end the wait.
    const TmuxSession::WaitResult created = session_->waitFor([&](const CapturedScreen& screen) {
        return std::regex_match(screen.text(20, 5, 76), powerLine);
    });
    ASSERT_TRUE(created.found) << "no superpower on row 20:\n" << created.screen.dump();
    const std::optional<RolledHitPoints> hitPoints = expectCreationScreenOfBob(created.screen);
    ASSERT_TRUE(hitPoints.has_value());

    // Any key leads on to the arena, which shows the hit points just rolled.
    session_->pressKey("Space");
    // Both the bottom edge on row 22 and the spleen's lowest row must be there, so a capture with
    // only one of them drawn is not taken for the arena.
    const TmuxSession::WaitResult arena = session_->waitFor([](const CapturedScreen& screen) {
        return screen.text(22, 1, 80) == kBottomEdge && screen.text(13, 59, 9) == "▄███████▄";
    });
    ASSERT_TRUE(arena.found) << "no arena:\n" << arena.screen.dump();
    expectArenaOfBob(arena.screen, *hitPoints);
}

// The word is typed in capitals here and in small letters in the next test; either must end the
// game with status 0.
TEST_F(GameInTerminal, QuitGivesTheTerminalBackAsItWasFound) {
    const TmuxSession::WaitResult prompt = waitForNamePrompt();
    ASSERT_TRUE(prompt.found) << "no name prompt on row 10:\n" << prompt.screen.dump();
    session_->type("QUIT");
    session_->pressEnter();
    const std::optional<int> status = session_->waitForExit();
    ASSERT_TRUE(status.has_value()) << "the game did not end on QUIT:\n"
                                    << session_->capture().dump();
    EXPECT_EQ(*status, 0);

    const std::string before = session_->terminalModesBefore();
    // Without this, two empty readings would compare equal and the next check would prove nothing.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(session_->terminalModesAfter(), before);
    const std::vector<std::string> settings = wordsOf(session_->terminalSettingsAfter());
    EXPECT_TRUE(hasWord(settings, "echo")) << session_->terminalSettingsAfter();
    EXPECT_TRUE(hasWord(settings, "icanon")) << session_->terminalSettingsAfter();
    // stty writes a mode that is off with a leading minus, so the absence of that form is checked
    // as well.
    EXPECT_FALSE(hasWord(settings, "-echo"));
    EXPECT_FALSE(hasWord(settings, "-icanon"));
    // Cursor visibility is not among the modes stty reports, so tmux is asked for it.
    EXPECT_EQ(session_->paneFormat("#{cursor_flag}"), "1") << "the cursor is left hidden";
}

// The game keeps out of the alternate screen and leaves the cursor on row 25, so its last
// picture stays in the terminal exactly where it stood.
TEST_F(GameInTerminal, QuitLeavesTheNamePromptOnTheScreen) {
    const TmuxSession::WaitResult prompt = waitForNamePrompt();
    ASSERT_TRUE(prompt.found) << "no name prompt on row 10:\n" << prompt.screen.dump();
    session_->type("quit");
    session_->pressEnter();
    // An empty result is not equal to 0, so this fails both when the game never ends and when it
    // ends with another status.
    ASSERT_EQ(session_->waitForExit(), 0) << session_->capture().dump();

    const CapturedScreen last = session_->capture();
    const ScreenOnFailure report(last, "the game left");
    expectTitleFrame(last);
    EXPECT_TRUE(showsText(last, 3, 12, "K A Z O O T R O N", kYellow));
    EXPECT_TRUE(showsText(last, 7, 9, "No beans nor spleens", kYellow));
    // The blank after the word is part of the check, so nothing may have been written right behind
    // it.
    EXPECT_TRUE(showsText(last, 10, 5, kNamePrompt + "quit ", kBrightWhite));
    // Nothing of the creation screen is drawn.
    EXPECT_TRUE(showsText(last, 11, 1, kTitleSideLine, kMagenta));
    // Row 13 is where the creation screen would name the two fighters.
    EXPECT_TRUE(showsText(last, 13, 1, kTitleSideLine, kMagenta));
}

}  // namespace
