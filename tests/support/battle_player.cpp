/*
 * Plays battles on a test back end instead of a real terminal, with a clock that starts at a
 * moment the caller picks. The back end's terminal calls a player function for each key; that
 * function also samples the message row and moves the clock on. The fight stops when the battle
 * returns or when the player has no key left. Either way the same results are gathered, and only
 * `ended` tells the two apart.
 */
#include "support/battle_player.h"

#include <gtest/gtest.h>

#include <optional>

#include "battle/battle.h"
#include "game/arena_screen.h"
#include "platform/testing/screen_text.h"
#include "platform/testing/test_back_end.h"

namespace testsupport {

// A player takes this long to press a key, so each turn rolls at its own time of day.
constexpr platform::Nanoseconds kThinkingTime = 400'000'000;

game::GameState fighters(std::string name, std::int16_t bean, std::int16_t harry,
                         std::int16_t power, std::string colour) {
    game::GameState state;
    state.beanName = std::move(name);
    state.beanColour = std::move(colour);
    state.beanHitPoints = bean;
    state.harryHitPoints = harry;
    state.beanPower = power;
    return state;
}

Fight playBattle(const game::GameState& start, double moment, int keys) {
    platform::testing::TestBackEnd backEnd(moment);
    backEnd.terminal.recordFrames();
    game::Context context{backEnd.console, start};
    Fight fight;
    int keysPressed = 0;
    backEnd.terminal.setPlayer(
        [&](const platform::ScreenModel& shown) -> std::optional<platform::Key> {
            // The row is taken before the key count is checked, so the wait that gets no key is
            // recorded too: with `keys` 2, an unfinished fight leaves three rows.
            fight.messageRows.push_back(platform::testing::textAt(shown, 18, 1, 80));
            if (keysPressed++ == keys) {
                return std::nullopt;
            }
            backEnd.clock.advance(kThinkingTime);
            return "x";
        });
    try {
        game::drawArena(context);
        battle::runBattle(context);
        // Reached only if the battle returns by itself; running out of keys jumps past it to the
        // handler.
        fight.ended = true;
    } catch (const platform::testing::ScriptExhausted&) {
    }
    fight.state = context.state;
    fight.screen = backEnd.console.screen();
    fight.frames = backEnd.terminal.frames();
    fight.tones = backEnd.toneLog.tones();
    return fight;
}

double findMoment(double from, const std::function<bool(double moment)>& wanted, int attempts) {
    double moment = from;
    for (int attempt = 0; attempt < attempts; ++attempt, moment += kOneTickSeconds) {
        if (wanted(moment)) {
            return moment;
        }
    }
    // This failure does not stop the test, so the caller still gets a moment, one tick past the
    // last tried.
    ADD_FAILURE() << "no moment gives the wanted rolls";
    return moment;
}

}  // namespace testsupport
