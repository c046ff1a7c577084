/*
 * Plays the fight, one roll a turn, until a side is below one hit point. runBattle rolls, gives
 * the turn to the bean's or Harry's function, waits for a key, redraws the arena and checks the
 * hit points; the turn function looks the roll up in its outcome table and applies the damage or
 * plays a superpower. They share the game state, where turnName alone carries whose turn comes
 * next. The message row also tells where the game is waiting, which waitsWhereATurnBegins reads
 * back from the screen.
 */
#include "battle/battle.h"

#include <string>

#include "battle/end_screens.h"
#include "battle/outcome_tables.h"
#include "battle/superpowers.h"
#include "battle/turn_stops.h"
#include "game/arena_screen.h"
#include "game/roll_die.h"
#include "platform/base/rounding.h"
#include "platform/screen/text_colours.h"

namespace battle {

using namespace platform::colours;
using platform::roundHalfEven;

namespace {

constexpr int kMessageRow = 18;
constexpr int kPromptColumn = 3;
// waitsWhereATurnBegins recognises a prompt by these two openings, at the column where showPrompt
// prints them.
constexpr std::string_view kFirstPromptOpening = "It's now ";
constexpr std::string_view kLaterPromptOpening = "It is now ";
constexpr std::string_view kFirstPromptEnd =
    "'s turn.  Press any key to view results.                    ";
constexpr std::string_view kLaterPromptEnd =
    "'s turn.  Press any key to view results.             ";
// Covers the longest prompt that can stand on the message row, trailing blanks aside.
const std::string kPromptWipe(58, ' ');

void showPrompt(game::Context& context, std::string_view opening, std::string_view ending) {
    platform::Console& console = context.console;
    console.moveCursor(kMessageRow, kPromptColumn);
    console.setColour(kYellow);
    console.printText(opening);
    console.printText(context.state.turnName);
    console.printLine(ending);
}

void showMessage(platform::Console& console, std::string_view message) {
    const double length = static_cast<double>(message.size());
    // The length is a double so that the division keeps its half: "MISS!" has 5 characters, and
    // 37.5 rounds to column 38, while the 23 of the bean's superpower message give 28.5 and column
    // 28.
    console.moveCursor(kMessageRow, roundHalfEven((80 - length) / 2));
    console.printLine(message);
}

// Effect::none changes nothing. Hit points may fall below zero: 1 less 4 leaves -3, which ends the
// battle just as 0 does.
void applyDamage(game::GameState& state, const Outcome& outcome) {
    if (outcome.effect == Outcome::Effect::hurtBean) {
        state.beanHitPoints = static_cast<std::int16_t>(state.beanHitPoints - outcome.damage);
    } else if (outcome.effect == Outcome::Effect::hurtHarry) {
        state.harryHitPoints = static_cast<std::int16_t>(state.harryHitPoints - outcome.damage);
    }
}

void playBeansTurn(game::Context& context) {
    platform::Console& console = context.console;
    // The roll is the index itself, unchecked, so it must be 0 to 9; 8 is the superpower's row in
    // both tables.
    const Outcome& outcome = kBeanOutcomes[static_cast<std::size_t>(context.state.roll)];
    console.tone(roundHalfEven(console.randomFraction() * 1000 + 1000), 1);
    showMessage(console, outcome.message);
    if (outcome.superpower) {
        // The superpower's own row says what it does to the hit points and the turn.
        console.waitKey();
        dispatchSuperpower(context);
        // Without this return the last line would hand Harry the extra turn that attractiveness
        // gives the bean.
        return;
    }
    applyDamage(context.state, outcome);
    context.state.turnName = game::kHarrysTurnName;
}

void playHarrysTurn(game::Context& context) {
    platform::Console& console = context.console;
    const Outcome& outcome = kHarryOutcomes[static_cast<std::size_t>(context.state.roll)];
    // Ten times lower than the bean's tone: a fraction of 0.5 gives 150 here and 1500 there.
    console.tone(roundHalfEven(console.randomFraction() * 100 + 100), 1);
    showMessage(console, outcome.message);
    if (outcome.superpower) {
        console.waitKey();
        playMeanPower(context);
        return;
    }
    applyDamage(context.state, outcome);
    context.state.turnName = context.state.beanName;
}

// Columns count from 1 and blanks are kept, so the text runs unbroken from the given column to the
// screen's edge.
std::string messageRowFrom(const platform::ScreenModel& screen, int column) {
    std::string text;
    for (int at = column; at <= platform::ScreenModel::kColumns; ++at) {
        text += static_cast<char>(screen.cell(kMessageRow, at).code);
    }
    return text;
}

}  // namespace

bool waitsWhereATurnBegins(const platform::ScreenModel& screen) {
    const std::string prompt = messageRowFrom(screen, kPromptColumn);
    if (prompt.starts_with(kFirstPromptOpening) || prompt.starts_with(kLaterPromptOpening)) {
        return true;
    }
    // A superpower's roll waits once more before its show, its message centred on the row.
    const std::string row = messageRowFrom(screen, 1);
    // The message is searched for anywhere in the row, since its column depends on its length.
    // Other outcomes are passed over: the wait after them comes at the end of a turn.
    for (const auto* outcomes : {&kBeanOutcomes, &kHarryOutcomes}) {
        for (const Outcome& outcome : *outcomes) {
            if (outcome.superpower && row.find(outcome.message) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// A beanPower that names no power plays as sugarlips, the fallback of superpowerOf.
void dispatchSuperpower(game::Context& context) {
    playSuperpower(context, superpowerOf(static_cast<game::Superpower>(context.state.beanPower)));
}

void runBattle(game::Context& context) {
    platform::Console& console = context.console;
    game::GameState& state = context.state;

    state.turnName = state.beanName;
    showPrompt(context, kFirstPromptOpening, kFirstPromptEnd);
    console.waitKey();

    for (;;) {
        console.setColour(kBrightWhite);
        game::rollDie(context);
        // The outcome is centred and often shorter than the prompt, whose ends would otherwise
        // remain on both sides of it.
        console.moveCursor(kMessageRow, 3);
        console.printLine(kPromptWipe);

        // Whose turn is told only by the name: a bean called "Spleen" never lets Harry act.
        if (state.turnName == state.beanName) {
            playBeansTurn(context);
        } else {
            playHarrysTurn(context);
        }

        // The wait comes before the redraw, so the outcome can be read until a key is pressed.
        console.waitKey();
        game::drawArena(context);

        // Both sides are tested after every turn, because a critical miss hurts the one who
        // rolled: Harry with 2 hit points can end the fight on his own turn.
        if (state.harryHitPoints < 1 || state.beanHitPoints < 1) {
            // The final count stands on the display for the moment before the end screen.
            console.present();
            if (context.battleDecided) {
                context.battleDecided();
            }
            // Harry is tested first: when both have fallen, the bean wins.
            if (state.harryHitPoints < 1) {
                showVictory(context);
            } else {
                showDefeat(context);
            }
            return;
        }

        showPrompt(context, kLaterPromptOpening, kLaterPromptEnd);
        console.waitKey();
    }
}

}  // namespace battle
