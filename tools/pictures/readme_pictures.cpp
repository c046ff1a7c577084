#include "tools/pictures/readme_pictures.h"

#include "battle/superpowers.h"
#include "game/arena_screen.h"
#include "game/bean_creation.h"
#include "game/game_state.h"
#include "game/title_screen.h"
#include "platform/testing/test_back_end.h"
#include "support/known_show_state.h"

namespace pictures {
namespace {

// A quarter past eight in the evening: the rolls at creation come from this time of day.
constexpr double kEvening = 20.25 * 3600.0;

platform::ScreenModel titleScreen() {
    platform::testing::TestBackEnd backEnd(kEvening);
    game::Context context{backEnd.console, {}};
    game::showTitle(context);
    return backEnd.console.screen();
}

// The creation screen as it waits for the key that leads to the arena, and the state it made.
game::Context& createdBean(platform::testing::TestBackEnd& backEnd, game::Context& context) {
    game::showTitle(context);
    backEnd.terminal.typeLine("Bob");
    backEnd.terminal.typeLine("green");
    backEnd.terminal.pressKey(" ");
    game::createBean(context);
    return context;
}

platform::ScreenModel creationScreen() {
    platform::testing::TestBackEnd backEnd(kEvening);
    game::Context context{backEnd.console, {}};
    createdBean(backEnd, context);
    return backEnd.console.screen();
}

platform::ScreenModel arenaScreen() {
    platform::testing::TestBackEnd backEnd(kEvening);
    game::Context context{backEnd.console, {}};
    createdBean(backEnd, context);
    game::drawArena(context);
    return backEnd.console.screen();
}

// A show's last picture, played from the state the end-to-end tests also use.
platform::ScreenModel lastPictureOf(void (*show)(game::Context&)) {
    platform::testing::TestBackEnd backEnd(kEvening);
    game::Context context{backEnd.console, testsupport::knownShowState()};
    show(context);
    return backEnd.console.screen();
}

}  // namespace

std::vector<Picture> readmePictures() {
    return {
        {"title.svg", titleScreen()},
        {"creation.svg", creationScreen()},
        {"arena.svg", arenaScreen()},
        {"sugarlips.svg", lastPictureOf(battle::playBeanSuperpower<game::Superpower::sugarlips>)},
        {"vampirism.svg", lastPictureOf(battle::playBeanSuperpower<game::Superpower::vampirism>)},
    };
}

}  // namespace pictures
