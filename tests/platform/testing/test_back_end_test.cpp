// The test back end that whole games run on: its clock moves only when the game waits or a test
// moves it, and its keys come in as a real keyboard's would. A fault here would let every game
// test pass on a clock or a keyboard no player has.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/testing/scripted_terminal.h"
#include "platform/testing/virtual_clock.h"

namespace platform::testing {
namespace {

TEST(VirtualClockTest, WaitsGoStraightToTheirDeadlineAndNeverBack) {
    VirtualClock clock;
    clock.sleepUntil(5'000);
    EXPECT_EQ(clock.now(), 5'000);
    clock.sleepUntil(2'000);
    EXPECT_EQ(clock.now(), 5'000) << "a deadline passed already costs nothing";
    clock.advance(1'000);
    EXPECT_EQ(clock.now(), 6'000);
}

TEST(VirtualClockTest, TimeOutsideTheGameDoesNotCountWhileHeld) {
    VirtualClock clock;
    clock.hold();
    clock.advance(1'000);
    EXPECT_EQ(clock.now(), 0);
    clock.sleepUntil(3'000);
    EXPECT_EQ(clock.now(), 3'000) << "the game's own waits still take their time";
    clock.release();
    clock.advance(1'000);
    EXPECT_EQ(clock.now(), 4'000);
}

TEST(ScriptedTerminalTest, KeysComeInOrderAndAPasteKeepsOnlyWhatTheTypeaheadHolds) {
    ScriptedTerminal terminal;
    terminal.pressKey(Key(1, 'a'));
    std::vector<Key> pasted;
    for (int index = 0; index < 20; ++index) {
        pasted.push_back(Key(1, static_cast<char>('A' + index)));
    }
    terminal.pressAtOnce(pasted);
    EXPECT_EQ(terminal.waitForKey(), Key(1, 'a'));
    std::string taken;
    for (int index = 0; index < 15; ++index) {
        taken += terminal.waitForKey().front();
    }
    EXPECT_EQ(taken, "ABCDEFGHIJKLMNO") << "the first 15 of a paste are kept, the rest lost";
    EXPECT_THROW(terminal.waitForKey(), ScriptExhausted);
}

TEST(ScriptedTerminalTest, ThePlayerAnswersOnceTheScriptIsUsedUpSeeingTheLastScreen) {
    ScriptedTerminal terminal;
    ScreenModel shown;
    shown.writeText("Q");
    terminal.present(shown);
    terminal.setPlayer([](const ScreenModel& screen) -> std::optional<Key> {
        if (screen.cell(1, 1).code == 'Q') {
            return Key(1, 'y');
        }
        return std::nullopt;
    });
    EXPECT_EQ(terminal.waitForKey(), Key(1, 'y'));
    terminal.present(ScreenModel());
    EXPECT_THROW(terminal.waitForKey(), ScriptExhausted);
    EXPECT_EQ(terminal.presentCount(), 2);
}

}  // namespace
}  // namespace platform::testing
