/*
 * Fills the shared game state for a new battle while painting the creation screen from top to
 * bottom. The two typed answers come first, since the colour word tints the mark drawn next and
 * the name labels later lines. Three die rolls follow in fixed order: bean's hit points, Harry's
 * hit points, superpower. Each roll lands in the same state field, so its result is stored before
 * the next one overwrites it.
 */
#include "game/bean_creation.h"

#include "game/bean_colour.h"
#include "game/roll_die.h"
#include "game/superpowers.h"
#include "platform/screen/text_colours.h"

namespace game {

using namespace platform::colours;

namespace {

constexpr std::size_t kLongestName = 8;
constexpr char kBeanMark = 2;    // ☻
constexpr char kHarryMark = 21;  // §

}  // namespace

void createBean(Context& context) {
    platform::Console& console = context.console;
    GameState& state = context.state;

    console.setColour(kBrightWhite);
    console.moveCursor(10, 5);
    state.beanName = console.readLine("What is your bean's name");

    // Tested on the whole name, before it is cut: QUITTER plays on.
    const std::string typedName = upperCaseLatin(state.beanName);
    if (typedName == "QUIT" || typedName == "EXIT") {
        console.endProgram();
    }
    // Cutting from position 0 is valid for an empty name too; a longer one such as "Bartholomew"
    // becomes "Bartholo".
    state.beanName = state.beanName.substr(0, kLongestName);

    console.moveCursor(11, 5);
    state.beanColour = console.readLine("What colour is your bean");

    // Needs the colour word just stored; an empty or unknown word gives colour 7.
    applyBeanColour(context);
    console.moveCursor(13, 16);
    console.printText(std::string(1, kBeanMark));

    console.setColour(kBrightWhite);
    console.printText(" <- ");
    console.printLine(state.beanName);

    console.moveCursor(13, 36);
    console.printText("Harry the Mean Spleen -> ");
    console.setColour(kLightMagenta);
    console.printLine(std::string(1, kHarryMark));

    console.moveCursor(15, 20);
    console.setColour(kYellow);
    console.printLine("Randomly Generated Hitpoints/Superpowers");

    console.setColour(kBrightWhite);
    console.moveCursor(17, 5);

    rollDie(context);
    // A roll of 0-9 gives 10-19 hit points.
    state.beanHitPoints = static_cast<std::int16_t>(state.roll + 10);
    console.printText(state.beanName);
    console.printText(" has");
    console.printNumber(state.beanHitPoints);
    console.printLine("hit points.");

    console.moveCursor(18, 5);
    rollDie(context);
    // Gives 12-21, so on equal rolls Harry leads by two.
    state.harryHitPoints = static_cast<std::int16_t>(state.roll + 12);
    console.printText("Harry has");
    console.printNumber(state.harryHitPoints);
    console.printLine("hit points.");

    rollDie(context);
    state.beanPower = state.roll;

    // Beans whose names begin with ZORB always have sugarlips; the roll is made all the same.
    if (upperCaseLatin(state.beanName.substr(0, 4)) == "ZORB") {
        state.beanPower = static_cast<std::int16_t>(Superpower::sugarlips);
    }

    console.setColour(kBrightWhite);
    console.moveCursor(20, 5);
    console.printText(state.beanName);
    // Reads the power after the ZORB override, so the message names the power actually held.
    console.printLine(creationMessage(static_cast<Superpower>(state.beanPower)));

    console.waitKey();
}

}  // namespace game
