// A thousand whole games on the test back end, each from the title screen to the next game's
// name prompt, where the player quits. Names, colour words, times of day, keys and the player's
// thinking time are random; after every turn the shared state must be one the rules allow: the
// roll and the superpower in range, the hit points changed by exactly what the outcome shown on
// the message row (or the show that followed it) takes, and the turn handed to the right side.
//
// The generator's seed is printed with any failure; KAZOOTRON_SOAK_SEED=<seed> plays the same
// games again.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "platform/base/program_end.h"
#include "platform/screen/cp437.h"
#include "platform/screen/screen_model.h"
#include "platform/testing/screen_text.h"
#include "platform/testing/test_back_end.h"
#include "session/main_cycle.h"

namespace {

using platform::testing::textAt;

using platform::Key;
using platform::ScreenModel;

constexpr int kGames = 1000;
// Used when KAZOOTRON_SOAK_SEED is not set. The standard fixes the numbers mt19937 gives but not
// how the distributions use them, so a seed may give other games with another standard library.
constexpr std::uint32_t kDefaultSeed = 20240611;
// Far more key waits than any fight needs: a bean and a Harry of 21 hit points who only ever
// missed would still be done long before.
constexpr int kMostWaitsInAGame = 5000;
constexpr double kSecondsPerDay = 24 * 3600.0;

// What a roll does on a turn, as the player is told on the message row.
struct Outcome {
    // Compared over its own length only, so text to its right on the row goes unnoticed, while a
    // trailing blank within it must be there.
    std::string_view message;
    int column;
    // Signed changes to the hit points, 0 for a side the outcome leaves alone.
    int beanChange;
    int harryChange;
    // The hit points must still be untouched when this message is shown; the show that follows
    // makes the change.
    bool superpower;
};

// Indexed by the roll, so the order is the rule: rolls 1 to 3 miss, and roll 8 starts a show.
constexpr std::array<Outcome, 10> kBeansOutcomes = {{
    {"CRITICAL MISS! You hit yourself for 2 damage.", 18, -2, 0, false},
    {"MISS!", 38, 0, 0, false},
    {"MISS!", 38, 0, 0, false},
    {"MISS!", 38, 0, 0, false},
    {"HIT! You damage Harry for 3 damage. Right On!", 18, 0, -3, false},
    {"HIT! You damage Harry for 1 damage. Not too shabby!", 14, 0, -1, false},
    {"HIT! You damage Harry for 2 damage.  Woo-hoo!", 18, 0, -2, false},
    {"HIT! You damage Harry for 4 damage. YAY!", 20, 0, -4, false},
    {"S-U-P-E-R-P-O-W-A-!-!-!", 28, 0, 0, true},
    {"You pick some daisies.", 29, 0, 0, false},
}};

// The same ten rolls when Harry acts. A hit now takes from the bean, and the critical miss on roll
// 0 takes from Harry himself.
constexpr std::array<Outcome, 10> kHarrysOutcomes = {{
    {"CRITICAL MISS! Harry hits himself for 2 damage.", 16, 0, -2, false},
    {"MISS!", 38, 0, 0, false},
    {"MISS!", 38, 0, 0, false},
    {"MISS!", 38, 0, 0, false},
    {"HIT! Harry rearranges your face for 3 damage. Ouch!", 14, -3, 0, false},
    {"HIT! Harry cracks your spine for 1 damage. ", 18, -1, 0, false},
    {"HIT! Harry slams your bottom for 2 damage.", 19, -2, 0, false},
    {"HIT! Harry pokes you in the ribs for 4 damage.", 17, -4, 0, false},
    {"E-V-I-L---S-U-P-E-R-P-O-W-A-!-!-!", 24, 0, 0, true},
    {"Harry peruses the Watchtower.", 26, 0, 0, false},
}};

// What each of the bean's superpower shows takes off Harry (and, for vampirism, gives the
// bean), by beanPower. Attractiveness takes nothing and gives the bean another turn.
constexpr std::array<int, 10> kShowHarryChange = {-3, -3, -4, -4, -3, -5, 0, -6, -6, -6};
// Runs parallel to kShowHarryChange: at index 4 Harry loses 3 and the bean gains 3.
constexpr std::array<int, 10> kShowBeanChange = {0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
// The index of the 0 in kShowHarryChange; showEnd uses it to leave the turn with the bean.
constexpr int kAttractiveness = 6;
constexpr int kMeanPowerBeanChange = -3;

// Takes off blanks only, not tabs or other white space. An empty or wholly blank text gives an
// empty one.
std::string trimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    // For "   Bob   " the first letter is at 3 and the last at 5, so 5 - 3 + 1 = 3 characters are
    // kept.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Changes only a to z, whatever the locale, so code page 437 bytes above 127 stay as they are.
std::string upperCaseLatin(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// A code page 437 text as the player saw it, for a failure message.
std::string asGlyphs(const std::string& text) {
    std::string glyphs;
    for (const char c : text) {
        glyphs += platform::utf8Encode(platform::unicodeForCp437(static_cast<std::uint8_t>(c)));
    }
    return glyphs;
}

// One game's choices, made before it starts.
struct GamePlan {
    std::string name;
    std::string colour;
    std::string quitWord;
    double secondsSinceMidnight = 0;
};

// Both lengths are inclusive. The bytes are code page 437 characters, with the control codes below
// 32 left out.
std::string randomText(std::mt19937& rng, int shortest, int longest) {
    std::uniform_int_distribution<int> length(shortest, longest);
    std::uniform_int_distribution<int> byte(32, 254);
    std::string text;
    // The length is drawn once, in the loop's first part. The loop runs on the size reached, so a
    // rejected byte is drawn again and does not shorten the text.
    for (int n = length(rng); static_cast<int>(text.size()) < n;) {
        const int c = byte(rng);
        // A comma would have the name asked for again, and quotes are taken off a quoted
        // answer; both belong to the line editor's own tests. 127 is the Delete key.
        if (c == ',' || c == '"' || c == 127) {
            continue;
        }
        text.push_back(static_cast<char>(c));
    }
    return text;
}

// Picks one of four sources with equal chance: a listed name, a short text, a text longer than the
// 8 characters a name keeps, or the start of a quit word with random text after it. The loop draws
// again while the result, trimmed and in capitals, is a quit word itself.
std::string randomName(std::mt19937& rng) {
    static const std::array<std::string, 14> kSpecial = {
        "",    "Spleen", "SPLEEN",     "spleen",  "QUITTER", "EXITSIGNAL",   "Quit me",
        "exi", "QUI",    "  quitquit", "Zorbina", "zorb",    "ABCDEFGHIJKL", "   Bob   "};
    std::string name;
    do {
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
            case 0:
                // The upper bound must stay one below the size of kSpecial.
                name = kSpecial[std::uniform_int_distribution<std::size_t>(0, 13)(rng)];
                break;
            case 1:
                name = randomText(rng, 0, 8);
                break;
            case 2:
                name = randomText(rng, 9, 60);
                break;
            default: {
                const std::string word = rng() % 2 ? "QUIT" : "exit";
                // Keeps 1 to 4 letters. With all 4 kept and nothing or only blanks added, the name
                // is the quit word itself and the loop rejects it.
                const std::size_t kept = 1 + rng() % 4;
                name = word.substr(0, kept) + randomText(rng, 0, 6);
            }
        }
        // Only the word that ends the program is kept for the end of the game.
    } while (upperCaseLatin(trimBlanks(name)) == "QUIT" ||
             upperCaseLatin(trimBlanks(name)) == "EXIT");
    return name;
}

std::string randomColour(std::mt19937& rng) {
    static const std::array<std::string, 14> kWords = {
        "BLUE", "green",  "Cyan",   "red",   "MAGENTA", "brown",        "white",
        "gray", "yellow", "purple", "GrAy ", "",        "bright white", "0"};
    // One colour in four is random text, possibly empty; the others come from the list, which also
    // holds words in odd case or with a trailing blank.
    if (rng() % 4 == 0) {
        return randomText(rng, 0, 40);
    }
    return kWords[std::uniform_int_distribution<std::size_t>(0, kWords.size() - 1)(rng)];
}

// The order of the draws is part of what a seed means: name, colour, quit word, then starting
// time. Another draw, or another order, gives different games for the same seed.
GamePlan randomPlan(std::mt19937& rng) {
    static const std::array<std::string, 5> kQuitWords = {"QUIT", "quit", "Exit", "  eXiT  ",
                                                          "QuIt"};
    GamePlan plan;
    plan.name = randomName(rng);
    plan.colour = randomColour(rng);
    plan.quitWord = kQuitWords[rng() % kQuitWords.size()];
    // Now and then a game that runs across midnight, when the time of day starts again at 0.
    plan.secondsSinceMidnight =
        rng() % 10 == 0
            ? std::uniform_real_distribution<double>(kSecondsPerDay - 120, kSecondsPerDay)(rng)
            : std::uniform_real_distribution<double>(0, kSecondsPerDay)(rng);
    return plan;
}

// Counts over all the games, to show that the soak reached every part of the fight.
struct Tally {
    int turns = 0;
    int wins = 0;
    int losses = 0;
    // Indexed by beanPower; the braces start all ten counts at 0.
    std::array<int, 10> showsByPower{};
    int meanPowerShows = 0;
};

// Plays one game to the next game's name prompt, checking the state at every key wait. The
// first broken rule is kept and the game stopped there.
class SoakPlayer {
  public:
    // Keeps references only, so the back end, the context, the plan, the generator and the tally
    // must outlive the player.
    SoakPlayer(platform::testing::TestBackEnd& backEnd, game::Context& context,
               const GamePlan& plan, std::mt19937& rng, Tally& tally)
        : backEnd_(backEnd), context_(context), plan_(plan), rng_(rng), tally_(tally) {}

    // Called at each wait for input with the screen as shown. It returns a key to press, or no key
    // once a line has been typed or a rule is broken. In the second case nothing was typed, and
    // the test reads the reason from problem().
    std::optional<Key> onWait(const ScreenModel& shown) {
        if (++waits_ > kMostWaitsInAGame) {
            return fail(shown, "the game never ended");
        }
        // A player takes a moment before each key; the clock, and so the rolls, move on.
        backEnd_.clock.advance(
            std::uniform_int_distribution<platform::Nanoseconds>(0, 3'000'000'000)(rng_));
        const game::GameState& state = context_.state;
        // This and the next check come before the phases are handled, because roll and beanPower
        // index the outcome and show tables there.
        if (state.roll < 0 || state.roll > 9) {
            return fail(shown, "roll out of 0-9");
        }
        if (state.beanPower < 0 || state.beanPower > 9) {
            return fail(shown, "beanPower out of 0-9");
        }
        // Relies on the order of Phase: the comparison holds from outcome on, that is, once the
        // first turn prompt has been accepted.
        if (phase_ > Phase::firstPrompt && state.turnName != state.beanName &&
            state.turnName != "Spleen") {
            return fail(shown, "turnName is neither the bean's name nor Spleen");
        }

        // The two questions are recognised by the screen and not by the phase, so one that appears
        // at the wrong moment is reported as such.
        if (isPrompt(shown, 10, "What is your bean's name?")) {
            return namePrompt(shown);
        }
        if (isPrompt(shown, 11, "What colour is your bean?")) {
            if (phase_ != Phase::colour) {
                return fail(shown, "the colour was asked for out of turn");
            }
            backEnd_.terminal.typeLine(plan_.colour);
            phase_ = Phase::creationEnd;
            return std::nullopt;
        }
        // Past this point the screen asks no question, so the phase decides what it must show.
        // Only name, colour and quitting reach the default.
        switch (phase_) {
            case Phase::creationEnd:
                return creationEnd(shown);
            case Phase::firstPrompt:
                return turnPrompt(shown, "It's now ");
            case Phase::turnEnded:
                return turnPrompt(shown, "It is now ");
            case Phase::outcome:
                return outcome(shown);
            case Phase::showEnd:
                return showEnd(shown);
            default:
                return fail(shown, "a key was awaited where none should be");
        }
    }

    // Tells the end the player asked for from a program that ended by itself.
    bool quitAsked() const { return phase_ == Phase::quitting; }
    const std::string& problem() const { return problem_; }

  private:
    // What the next wait should be. A game goes from name to firstPrompt once, then alternates
    // between outcome and turnEnded, with showEnd between them when a superpower was rolled. The
    // declaration order matters, as onWait compares phases with >.
    enum class Phase {
        name,
        colour,
        creationEnd,
        firstPrompt,
        outcome,
        showEnd,
        turnEnded,
        quitting
    };

    // The cursor must be on the row as well, because the question's text alone could still be on
    // the screen after it was answered.
    static bool isPrompt(const ScreenModel& shown, int row, std::string_view prompt) {
        return shown.cursorRow() == row && textAt(shown, row, 5, prompt.size()) == prompt;
    }

    Key anyKey() {
        // The last but one is a two-character key that starts with a zero byte. Its length is
        // given because a plain literal would end at that byte.
        static const std::array<Key, 5> kKeys = {"x", " ", platform::kEnterKey,
                                                 std::string("\0H", 2), "q"};
        return kKeys[rng_() % kKeys.size()];
    }

    // Records the state now and at the start of the turn, with the screen, then returns no key, so
    // that callers can end with return fail(...).
    std::optional<Key> fail(const ScreenModel& shown, std::string_view what) {
        const game::GameState& s = context_.state;
        std::ostringstream out;
        out << what << " (turn " << turns_ << ", wait " << waits_ << "; name \""
            << asGlyphs(s.beanName) << "\", roll " << s.roll << ", beanPower " << s.beanPower
            << ", bean " << s.beanHitPoints << ", Harry " << s.harryHitPoints << ", turnName \""
            << asGlyphs(s.turnName) << "\"; before the turn: bean " << turnStart_.beanHitPoints
            << ", Harry " << turnStart_.harryHitPoints << ", turnName \""
            << asGlyphs(turnStart_.turnName) << "\")\n"
            << platform::testing::glyphRows(shown);
        problem_ = out.str();
        return std::nullopt;
    }

    // The same question opens the first game and the next one. The first time it gets the planned
    // name; the second time it means that the fight is over, and the quit word is typed.
    std::optional<Key> namePrompt(const ScreenModel& shown) {
        if (phase_ == Phase::name) {
            backEnd_.terminal.typeLine(plan_.name);
            phase_ = Phase::colour;
            return std::nullopt;
        }
        if (phase_ != Phase::turnEnded) {
            return fail(shown, "the next game began in the middle of a turn");
        }
        // A game may end only when a side has fallen below 1.
        if (turnEnd_.beanHitPoints >= 1 && turnEnd_.harryHitPoints >= 1) {
            return fail(shown, "the game ended with both sides still standing");
        }
        // The conditional picks the counter itself, so the increment acts on wins or on losses.
        // Harry below 1 is a win.
        ++(turnEnd_.harryHitPoints < 1 ? tally_.wins : tally_.losses);
        backEnd_.terminal.typeLine(plan_.quitWord);
        phase_ = Phase::quitting;
        return std::nullopt;
    }

    std::optional<Key> creationEnd(const ScreenModel& shown) {
        const game::GameState& s = context_.state;
        // Trimmed first, then cut: "  quitquit" keeps all of "quitquit", where cutting first would
        // leave "quitqu".
        const std::string expectedName = trimBlanks(plan_.name).substr(0, 8);
        if (s.beanName != expectedName) {
            return fail(shown, "the bean's name is not the typed name, trimmed and cut to 8");
        }
        // Unlike the name, the colour is trimmed but not cut.
        if (s.beanColour != trimBlanks(plan_.colour)) {
            return fail(shown, "the colour word is not the one typed");
        }
        if (s.beanHitPoints < 10 || s.beanHitPoints > 19 || s.harryHitPoints < 12 ||
            s.harryHitPoints > 21) {
            return fail(shown, "starting hit points out of range");
        }
        // Capitals do not matter and four letters are enough, so "zorb" and "Zorbina" both count.
        // A shorter name gives a shorter text and cannot match.
        if (upperCaseLatin(expectedName.substr(0, 4)) == "ZORB" && s.beanPower != 0) {
            return fail(shown, "a ZORB bean without sugarlips");
        }
        phase_ = Phase::firstPrompt;
        return anyKey();
    }

    // The opening tells the prompts apart: "It's now " for a game's first turn, "It is now " for
    // the later ones.
    std::optional<Key> turnPrompt(const ScreenModel& shown, std::string_view opening) {
        const game::GameState& s = context_.state;
        const std::string prompt = std::string(opening) + s.turnName + "'s turn.";
        if (textAt(shown, 18, 3, prompt.size()) != prompt) {
            return fail(shown, "the turn prompt does not name whose turn it is");
        }
        if (phase_ == Phase::firstPrompt && s.turnName != s.beanName) {
            return fail(shown, "the bean does not act first");
        }
        // Compares the whole state, roll included, so the next roll may not be made before the key
        // pressed here.
        if (phase_ == Phase::turnEnded && !(s == turnEnd_)) {
            return fail(shown, "the state changed between the outcome and the next prompt");
        }
        if (s.beanHitPoints < 1 || s.harryHitPoints < 1) {
            return fail(shown, "the fight went on with a side below 1");
        }
        // The copy that the outcome and the end of this turn are measured against.
        turnStart_ = s;
        phase_ = Phase::outcome;
        return anyKey();
    }

    // Asks the copy from the turn's start, because the live turnName has already passed on when an
    // ordinary outcome is shown. For a bean named exactly "Spleen" both names are equal, so each
    // turn is judged as the bean's.
    bool beansTurn() const { return turnStart_.turnName == turnStart_.beanName; }

    // Only the hit points and turnName may change in a turn; the roll only at its start.
    bool onlyTheFightChanged(const game::GameState& s) const {
        return s.beanName == turnStart_.beanName && s.beanColour == turnStart_.beanColour &&
               s.beanPower == turnStart_.beanPower;
    }

    std::optional<Key> outcome(const ScreenModel& shown) {
        const game::GameState& s = context_.state;
        // onWait has already checked that the roll is within 0 to 9.
        const Outcome& row = (beansTurn() ? kBeansOutcomes : kHarrysOutcomes)[s.roll];
        if (textAt(shown, 18, row.column, row.message.size()) != row.message) {
            return fail(shown, "the message row does not show the roll's outcome");
        }
        if (!onlyTheFightChanged(s)) {
            return fail(shown, "a turn changed the name, colour or superpower");
        }
        // After a superpower message the turn is only half done: nothing may have changed yet, and
        // the next wait is judged by showEnd.
        if (row.superpower) {
            if (s.beanHitPoints != turnStart_.beanHitPoints ||
                s.harryHitPoints != turnStart_.harryHitPoints ||
                s.turnName != turnStart_.turnName) {
                return fail(shown, "hit points or the turn changed before the show");
            }
            phase_ = Phase::showEnd;
            return anyKey();
        }
        // On roll 5 in the bean's turn, for example, Harry must go from 12 to 11, the bean stay as
        // it was and the turn pass to Spleen.
        return endTurn(shown, row.beanChange, row.harryChange,
                       beansTurn() ? "Spleen" : turnStart_.beanName);
    }

    // Judges the wait after a show by the power the bean had at the start of the turn. For power 4
    // Harry loses 3, the bean gains 3 and Spleen is next.
    std::optional<Key> showEnd(const ScreenModel& shown) {
        if (beansTurn()) {
            const auto power = static_cast<std::size_t>(turnStart_.beanPower);
            ++tally_.showsByPower[power];
            return endTurn(shown, kShowBeanChange[power], kShowHarryChange[power],
                           power == kAttractiveness ? turnStart_.beanName : "Spleen");
        }
        ++tally_.meanPowerShows;
        return endTurn(shown, kMeanPowerBeanChange, 0, turnStart_.beanName);
    }

    // The one place where a turn is closed, with or without a show. The changes must be exact,
    // with no stop at 0: a Harry on 1 who is hit for 4 must stand at -3.
    std::optional<Key> endTurn(const ScreenModel& shown, int beanChange, int harryChange,
                               const std::string& nextTurnName) {
        const game::GameState& s = context_.state;
        if (s.beanHitPoints != turnStart_.beanHitPoints + beanChange) {
            return fail(shown, "the bean's hit points changed by other than the outcome says");
        }
        if (s.harryHitPoints != turnStart_.harryHitPoints + harryChange) {
            return fail(shown, "Harry's hit points changed by other than the outcome says");
        }
        if (s.turnName != nextTurnName) {
            return fail(shown, "the turn went to the wrong side");
        }
        ++turns_;
        ++tally_.turns;
        // Kept so that the next prompt can show that nothing changed in between, and so that
        // namePrompt can tell who won.
        turnEnd_ = s;
        phase_ = Phase::turnEnded;
        return anyKey();
    }

    platform::testing::TestBackEnd& backEnd_;
    game::Context& context_;
    const GamePlan& plan_;
    std::mt19937& rng_;
    Tally& tally_;
    Phase phase_ = Phase::name;
    // Holds default values until the first turn prompt, so a failure before then prints those as
    // the state before the turn.
    game::GameState turnStart_;
    game::GameState turnEnd_;
    int waits_ = 0;
    int turns_ = 0;
    // Stays empty as long as no rule has been broken.
    std::string problem_;
};

// The text is read as a decimal number, and one that does not start with digits gives 0. Only the
// low 32 bits are kept.
std::uint32_t soakSeed() {
    if (const char* given = std::getenv("KAZOOTRON_SOAK_SEED")) {
        return static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
    }
    return kDefaultSeed;
}

// Plays the games one after another and stops at the first that breaks a rule. The tally then
// shows whether the games as a whole reached both results and all the shows.
TEST(SoakTest, ThousandWholeGamesKeepTheRules) {
    const std::uint32_t seed = soakSeed();
    SCOPED_TRACE("soak seed " + std::to_string(seed) + " (KAZOOTRON_SOAK_SEED)");
    // One generator serves the plans, keys and pauses of all games, so a late game can be repeated
    // only by playing those before it too.
    std::mt19937 rng(seed);
    Tally tally;
    for (int gameNumber = 1; gameNumber <= kGames; ++gameNumber) {
        const GamePlan plan = randomPlan(rng);
        // Each game gets its own back end, clock and context, so nothing but the generator and the
        // tally carries over.
        platform::testing::TestBackEnd backEnd(plan.secondsSinceMidnight);
        game::Context context{backEnd.console, {}};
        SoakPlayer player(backEnd, context, plan, rng, tally);
        backEnd.terminal.setPlayer(
            [&player](const ScreenModel& shown) { return player.onWait(shown); });
        std::string ending;
        try {
            // A game is expected to leave by an exception: ProgramEnd after the quit word is its
            // regular end. Handlers are tried in order, so the two specific ones stand before
            // std::exception.
            session::mainCycle(context);
        } catch (const platform::ProgramEnd&) {
            ending = player.quitAsked() ? "" : "the program ended before the player quit";
        } catch (const platform::testing::ScriptExhausted&) {
            // The player gave no key, so the reason is the one that fail() kept.
            ending = player.problem();
        } catch (const std::exception& e) {
            ending = std::string("the game threw: ") + e.what();
        }
        if (!ending.empty()) {
            ADD_FAILURE() << "soak seed " << seed << ", game " << gameNumber << " (name \""
                          << asGlyphs(plan.name) << "\", colour \"" << asGlyphs(plan.colour)
                          << "\", starting at " << plan.secondsSinceMidnight
                          << " s after midnight): " << ending;
            // Leaves before the checks on the tally, which a run cut short would not meet.
            return;
        }
    }

    // Each game must have been counted once, as a win or as a loss.
    EXPECT_EQ(tally.wins + tally.losses, kGames);
    EXPECT_GT(tally.wins, 0);
    EXPECT_GT(tally.losses, 0);
    EXPECT_GT(tally.meanPowerShows, 0);
    // A superpower whose show never came up would mean that its row in the tables went untested.
    for (std::size_t power = 0; power < tally.showsByPower.size(); ++power) {
        EXPECT_GT(tally.showsByPower[power], 0) << "the show of superpower " << power;
    }
    std::cout << "soak seed " << seed << ": " << kGames << " games, " << tally.turns << " turns, "
              << tally.wins << " won, " << tally.losses << " lost, " << tally.meanPowerShows
              << " mean power shows\n";
}

}  // namespace
