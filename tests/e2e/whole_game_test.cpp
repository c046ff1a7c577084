// A whole game as a player plays it: a bean is made, every prompt of the fight is answered
// with a key until one side falls, the end screen flashes, the next game's title follows by
// itself, and QUIT ends the program. Along the way every outcome must move the hit points the
// arena shows by what its message says, and the turns must go to the side they belong to.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "support/game_player.h"
#include "support/game_screens.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

// What a message on the message row does to the hit points.
struct Outcome {
    int beanChange = 0;
    int harryChange = 0;
    bool show = false;  // a superpower: a key starts its show
};

const std::map<std::string, Outcome> kBeanOutcomes = {
    {"CRITICAL MISS! You hit yourself for 2 damage.", {-2, 0}},
    {"MISS!", {}},
    {"HIT! You damage Harry for 3 damage. Right On!", {0, -3}},
    {"HIT! You damage Harry for 1 damage. Not too shabby!", {0, -1}},
    {"HIT! You damage Harry for 2 damage.  Woo-hoo!", {0, -2}},
    {"HIT! You damage Harry for 4 damage. YAY!", {0, -4}},
    {"S-U-P-E-R-P-O-W-A-!-!-!", {0, 0, true}},
    {"You pick some daisies.", {}},
};

const std::map<std::string, Outcome> kHarryOutcomes = {
    {"CRITICAL MISS! Harry hits himself for 2 damage.", {0, -2}},
    {"MISS!", {}},
    {"HIT! Harry rearranges your face for 3 damage. Ouch!", {-3, 0}},
    {"HIT! Harry cracks your spine for 1 damage.", {-1, 0}},
    {"HIT! Harry slams your bottom for 2 damage.", {-2, 0}},
    {"HIT! Harry pokes you in the ribs for 4 damage.", {-4, 0}},
    {"E-V-I-L---S-U-P-E-R-P-O-W-A-!-!-!", {-3, 0, true}},
    {"Harry peruses the Watchtower.", {}},
};

// What the bean's superpower show does, by the power's name; Attractiveness gives the bean
// its turn again instead.
const std::map<std::string, Outcome> kSuperpowers = {
    {"SUGARLIPS", {0, -3}},         {"WATERNOSE", {0, -3}},   {"FLATULENCE", {0, -4}},
    {"THIRD EYE", {0, -4}},         {"VAMPIRISM", {3, -3}},   {"LAVA BREATH", {0, -5}},
    {"ATTRACTIVENESS", {0, 0}},     {"FROG TONGUE", {0, -6}}, {"WEIRD BIRTHMARK", {0, -6}},
    {"SPACE-AGE GLASSES", {0, -6}},
};

const std::string kVictory =
    "        Y  O  U         W  I  N        B  E  A  N        C  H  A  M  P !";
const std::string kDefeat =
    "        Y  O  U       L  O  S  E       L  O  S  E  R      B  R  E  A  T  H !";

// The message row inside its box, without the blanks around the text.
std::string messageRow(const CapturedScreen& screen) {
    const std::string row = screen.text(18, 2, 78);
    const std::size_t first = row.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    return row.substr(first, row.find_last_not_of(' ') - first + 1);
}

std::optional<int> hitPointsAt(const CapturedScreen& screen, int column) {
    std::smatch match;
    const std::string text = screen.text(3, column, 5);
    if (!std::regex_search(text, match, std::regex("^ ?(-?[0-9]+) "))) {
        return std::nullopt;
    }
    return std::stoi(match[1].str());
}

using WholeGame = TerminalTest<>;

void playWholeGame(TmuxSession& session) {
    const auto start = std::chrono::steady_clock::now();
    std::optional<CreatedBean> bean;
    ASSERT_TRUE(startFight(session, "Bob", "green", &bean)) << session.capture().dump();
    ASSERT_TRUE(bean.has_value());
    ASSERT_EQ(bean->name, "Bob");
    ASSERT_TRUE(kSuperpowers.contains(bean->superpower)) << bean->superpower;
    const Outcome superpower = kSuperpowers.at(bean->superpower);
    const bool attractiveness = bean->superpower == "ATTRACTIVENESS";

    int beanHitPoints = bean->beanHitPoints;
    int harryHitPoints = bean->harryHitPoints;
    bool beansTurn = true;
    int turns = 0;
    std::string prompt = firstTurnPrompt("Bob");
    while (true) {
        // The arena, redrawn, with the prompt of the side whose turn it is.
        const TmuxSession::WaitResult prompted = session.waitForText(prompt, 18, 3);
        ASSERT_TRUE(prompted.found) << "turn " << turns << ": no \"" << prompt << "\":\n"
                                    << prompted.screen.dump();
        EXPECT_EQ(hitPointsAt(prompted.screen, 3), beanHitPoints) << prompted.screen.dump();
        EXPECT_EQ(hitPointsAt(prompted.screen, 75), harryHitPoints) << prompted.screen.dump();

        session.pressKey("Space");
        const std::map<std::string, Outcome>& outcomes = beansTurn ? kBeanOutcomes : kHarryOutcomes;
        const TmuxSession::WaitResult shown = session.waitFor(
            [&](const CapturedScreen& screen) { return outcomes.contains(messageRow(screen)); });
        ASSERT_TRUE(shown.found) << "turn " << turns << ": no outcome:\n" << shown.screen.dump();
        const std::string message = messageRow(shown.screen);
        Outcome outcome = outcomes.at(message);
        bool nextIsBean = !beansTurn;
        if (outcome.show) {
            // One key starts the show; the next, pressed while it plays, waits until it ends.
            session.pressKey("Space");
            if (beansTurn) {
                outcome = superpower;
                nextIsBean = attractiveness;
            }
        }
        beanHitPoints += outcome.beanChange;
        harryHitPoints += outcome.harryChange;
        beansTurn = nextIsBean;
        ++turns;
        session.pressKey("Space");
        if (harryHitPoints < 1 || beanHitPoints < 1) {
            break;
        }
        prompt = laterTurnPrompt(beansTurn ? "Bob" : "Spleen");
    }

    // Harry is tested first: he loses even when both have fallen.
    const std::string& slogan = harryHitPoints < 1 ? kVictory : kDefeat;
    const TmuxSession::WaitResult ended = session.waitForText(slogan, 12, 1, milliseconds(60000));
    ASSERT_TRUE(ended.found) << "no end screen after " << turns << " turns, with Bob at "
                             << beanHitPoints << " and Harry at " << harryHitPoints << ":\n"
                             << ended.screen.dump();
    // The slogan may be caught while the rest of the update is still on its way through the
    // terminal: the screen is looked at again until the arena has gone, for a moment at most.
    const auto onlyTheSlogan = [&](const CapturedScreen& screen) {
        for (int row = 1; row <= session.rows(); ++row) {
            if (row != 12 && !rowIsBlank(screen, row)) {
                return false;
            }
        }
        return true;
    };
    const TmuxSession::WaitResult settled = session.waitFor(onlyTheSlogan, milliseconds(2000));
    for (int row = 1; row <= session.rows(); ++row) {
        if (row != 12) {
            EXPECT_TRUE(rowIsBlank(settled.screen, row)) << "row " << row;
        }
    }

    // The next game() begins by itself, with no key.
    const TmuxSession::WaitResult title =
        session.waitForText(kNamePrompt, 10, 5, milliseconds(15000));
    ASSERT_TRUE(title.found) << "no next title:\n" << title.screen.dump();
    expectTitleFrame(title.screen);
    EXPECT_TRUE(showsText(title.screen, 3, 12, "K A Z O O T R O N", kYellow));
    EXPECT_TRUE(rowIsBlank(title.screen, 23));
    session.type("QUIT");
    session.pressEnter();
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(session.terminalModesAfter(), session.terminalModesBefore());

    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    std::cout << "A game of " << turns << " turns (" << bean->superpower << ") took "
              << seconds.count() << " s in " << session.columns() << "x" << session.rows() << "\n";
}

TEST_F(WholeGame, FromTheTitleThroughEveryTurnToTheEndAndTheNextTitle) {
    TmuxSession session(game());
    playWholeGame(session);
}

// The size most terminal windows open at: the game never writes row 25.
TEST_F(WholeGame, PlaysTheSameInAnEightyByTwentyFourTerminal) {
    TmuxSession session(game(), 80, 24);
    playWholeGame(session);
}

}  // namespace
