// The replay's own pieces: keys handed over at their recorded moments on the game's clock,
// the end of the recording, the line left below the last picture, and the faster clock.

#include "recording/game_replayer.h"

#include <gtest/gtest.h>

#include "platform/testing/screen_text.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/testing/virtual_clock.h"
#include "platform/time/scaled_clock.h"

namespace {

using platform::Nanoseconds;
using platform::testing::VirtualClock;

constexpr Nanoseconds kSecond = platform::kNanosecondsPerSecond;

platform::Recording twoKeysAndATime() {
    return platform::parseRecording(
        "kazootron-recording 1 game 1.0.0 terminal 80x25\n"
        "key 61 400 1000000000\n"
        "time 12:34:56.78\n"
        "key 0048 1200 3000000007\n");
}

TEST(GameReplayer, HandsEachKeyOverAtItsMomentFromTheStart) {
    const platform::Recording recording = twoKeysAndATime();
    VirtualClock clock;
    clock.advance(5 * kSecond);  // the clock's origin is wherever the replay begins
    platform::GameReplayer replayer(recording, clock);

    EXPECT_EQ(replayer.nextKey(), "a");
    EXPECT_EQ(clock.now(), 6 * kSecond);
    EXPECT_EQ(replayer.nextTimeOfDay(), (platform::TimeOfDay{12, 34, 56, 78}));
    // A game that reaches its wait late (a show ran long) gets the key at once.
    clock.advance(4 * kSecond);
    EXPECT_EQ(replayer.nextKey(), (platform::Key{'\0', 'H'}));
    EXPECT_EQ(clock.now(), 10 * kSecond);
    EXPECT_EQ(replayer.keysReplayed(), 2);
    EXPECT_EQ(replayer.lastKeyTime(), 3 * kSecond + 7);
    EXPECT_THROW(replayer.nextKey(), platform::RecordingEnded);
    EXPECT_THROW(replayer.nextTimeOfDay(), platform::RecordingEnded);
}

TEST(GameReplayer, TheTerminalPutsThePlayersKeysAsideBeforeEachKey) {
    const platform::Recording recording = twoKeysAndATime();
    VirtualClock clock;
    platform::GameReplayer replayer(recording, clock);
    platform::testing::ScriptedTerminal display;
    int putAside = 0;
    platform::ReplayTerminal terminal(display, replayer, [&] { ++putAside; });
    display.pressKey("z");  // the player's own key: never given to the game

    EXPECT_EQ(terminal.waitForKey(), "a");
    EXPECT_EQ(putAside, 1);
    EXPECT_EQ(display.keysLeft(), 1U);
    EXPECT_THROW(terminal.waitForKey(), platform::ReplayDiverged);
}

TEST(GameReplayer, StopsOnTheLastPictureWithALineBelowItUntilAKey) {
    const platform::Recording recording = twoKeysAndATime();
    VirtualClock clock;
    platform::GameReplayer replayer(recording, clock);
    platform::testing::ScriptedTerminal display;
    platform::ReplayTerminal terminal(display, replayer);
    terminal.waitForKey();
    replayer.nextTimeOfDay();
    terminal.waitForKey();

    platform::ScreenModel last;
    last.moveCursor(24, 1);
    last.writeText("the last words");
    display.pressKey("q");
    terminal.stopAtEnd(last);
    EXPECT_EQ(display.keysLeft(), 0U) << "the player's key leaves";
    const platform::ScreenModel& shown = display.lastPresented();
    EXPECT_EQ(platform::testing::textAt(shown, 24, 1, 14), "the last words");
    std::string endLine = "End of the recording: 2 keys in 0:03. Press a key to leave.";
    endLine.resize(80, ' ');
    EXPECT_EQ(platform::testing::textAt(shown, 25, 1, 80), endLine);

    // Where the display has no row 25, the line goes over the picture's last row.
    display.pressKey("q");
    terminal.stopAtEnd(last, 24);
    EXPECT_EQ(platform::testing::textAt(display.lastPresented(), 24, 1, 80), endLine);
}

// A recording whose last write was stopped part way replays to its last whole record, and
// its end line says where it was cut, in the terminal and on the page alike.
TEST(GameReplayer, ACutRecordingSaysWhereItWasCutAtTheEnd) {
    const platform::Recording recording = platform::parseRecording(
        "kazootron-recording 1 game 1.0.0 terminal 80x25\n"
        "key 61 400 1000000000\n"
        "key 001c 1129");
    VirtualClock clock;
    platform::GameReplayer replayer(recording, clock);
    platform::testing::ScriptedTerminal display;
    platform::ReplayTerminal terminal(display, replayer);
    EXPECT_EQ(terminal.waitForKey(), "a");
    EXPECT_THROW(terminal.waitForKey(), platform::RecordingEnded);
    EXPECT_EQ(replayer.endSummary(), "End of the recording, cut at line 3: 1 key in 0:01.");
    display.pressKey("q");
    terminal.stopAtEnd(platform::ScreenModel{});
    std::string endLine =
        "End of the recording, cut at line 3: 1 key in 0:01. Press a key to leave.";
    endLine.resize(80, ' ');
    EXPECT_EQ(platform::testing::textAt(display.lastPresented(), 25, 1, 80), endLine);
}

TEST(GameReplayer, TheEndLineGivesTheLengthInMinutesAndSeconds) {
    EXPECT_EQ(platform::endOfRecordingLine(1, 0),
              "End of the recording: 1 key in 0:00. Press a "
              "key to leave.");
    EXPECT_EQ(platform::endOfRecordingLine(214, 185 * kSecond + kSecond / 2),
              "End of the recording: 214 keys in 3:05. Press a key to leave.");
    // The page leaves in its own way, so it shows only the first sentence.
    EXPECT_EQ(platform::endOfRecordingSummary(66, 77 * kSecond),
              "End of the recording: 66 keys in 1:17.");
}

TEST(ScaledClock, RunsThatManyTimesFasterFromItsStart) {
    VirtualClock base;
    base.advance(7 * kSecond);
    platform::ScaledClock fast(base, 4);
    EXPECT_EQ(fast.now(), 0);
    base.advance(kSecond);
    EXPECT_EQ(fast.now(), 4 * kSecond);
    fast.sleepUntil(10 * kSecond);
    EXPECT_EQ(base.now(), 7 * kSecond + 2 * kSecond + kSecond / 2);
    EXPECT_EQ(fast.now(), 10 * kSecond);
    // A deadline that does not divide evenly is never woken from early.
    fast.sleepUntil(10 * kSecond + 1);
    EXPECT_GE(fast.now(), 10 * kSecond + 1);
}

}  // namespace
