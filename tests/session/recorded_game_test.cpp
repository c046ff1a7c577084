// A whole game recorded as it is played, then played back from its recording alone: every
// screen at every key, every tone at its place on the timeline and the last picture must be
// the recorded game's own, though the replay runs at another time of day.

#include "support/recorded_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/testing/screen_text.h"
#include "recording/game_replayer.h"
#include "recording/recording_format.h"

namespace {

using testsupport::PlayedGame;
using testsupport::RecordingText;

constexpr platform::Nanoseconds kThinkingTime = 650'000'000;

void expectSameGame(const PlayedGame& recorded, const PlayedGame& replayed) {
    ASSERT_EQ(replayed.waits.size(), recorded.waits.size());
    for (std::size_t i = 0; i < recorded.waits.size(); ++i) {
        ASSERT_EQ(replayed.waits[i].screen, recorded.waits[i].screen)
            << "at key " << i + 1 << ", recorded:\n"
            << platform::testing::describe(recorded.waits[i].screen) << "replayed:\n"
            << platform::testing::describe(replayed.waits[i].screen);
        EXPECT_EQ(replayed.waits[i].tonesPlaced, recorded.waits[i].tonesPlaced)
            << "at key " << i + 1;
    }
    EXPECT_EQ(replayed.tones, recorded.tones);
    EXPECT_EQ(replayed.finalScreen, recorded.finalScreen);
    EXPECT_EQ(replayed.endedByTheGame, recorded.endedByTheGame);
}

TEST(RecordedGame, ItsReplayIsTheSameGameScreenForScreenAndToneForTone) {
    // Several starting moments, so that the games take different ways through the shows.
    for (const double start : {8 * 3600.0 + 0.3, 13 * 3600.0 + 41.7, 23 * 3600.0 + 59 * 60.0}) {
        SCOPED_TRACE("game from " + std::to_string(start) + " s after midnight");
        RecordingText text;
        const PlayedGame recorded = testsupport::recordGame(
            start, testsupport::wholeGameThenQuit("Bob", "cyan"), kThinkingTime, text);
        ASSERT_TRUE(recorded.endedByTheGame) << "the player should get to QUIT";
        ASSERT_GT(recorded.waits.size(), 20U);

        const PlayedGame replayed = testsupport::replayGame(platform::parseRecording(text.text()));
        expectSameGame(recorded, replayed);
        // The replay hands each key over at its recorded moment.
        for (std::size_t i = 0; i + 1 < recorded.waits.size(); ++i) {
            EXPECT_LE(replayed.waits[i].clock, recorded.waits[i].clock + kThinkingTime)
                << "at key " << i + 1;
        }
    }
}

TEST(RecordedGame, OneCutShortReplaysToWhereItStopped) {
    RecordingText text;
    // Bean made, a few turns in, then the player is gone (Ctrl-C, a hang-up or a crash).
    std::vector<platform::Key> keys = testsupport::typed("Alice");
    for (const platform::Key& key : testsupport::typed("red")) {
        keys.push_back(key);
    }
    keys.insert(keys.end(), 5, " ");
    const PlayedGame recorded =
        testsupport::recordGame(10 * 3600.0, testsupport::pressing(keys), kThinkingTime, text);
    ASSERT_FALSE(recorded.endedByTheGame);

    const PlayedGame replayed = testsupport::replayGame(platform::parseRecording(text.text()));
    expectSameGame(recorded, replayed);
}

TEST(RecordedGame, EveryRecordIsWrittenTheMomentItIsRead) {
    RecordingText text;
    std::vector<std::size_t> linesAtEachWait;
    std::vector<platform::Key> keys = testsupport::typed("Al");
    const auto player =
        [&, next = testsupport::pressing(keys)](const platform::ScreenModel& shown) mutable {
            linesAtEachWait.push_back(text.lines().size());
            return next(shown);
        };
    testsupport::recordGame(10 * 3600.0, player, kThinkingTime, text);
    // The header is there before the first key; each key is a line of its own by the next wait.
    ASSERT_EQ(linesAtEachWait.size(), keys.size() + 1);
    EXPECT_EQ(linesAtEachWait[0], 1U);
    for (std::size_t i = 1; i < linesAtEachWait.size(); ++i) {
        EXPECT_EQ(linesAtEachWait[i], linesAtEachWait[i - 1] + 1) << "at key " << i + 1;
        EXPECT_EQ(text.lines()[linesAtEachWait[i] - 1].rfind("key ", 0), 0U) << "at key " << i + 1;
    }
}

TEST(RecordedGame, AReplayThatGoesAnotherWaySaysWhere) {
    RecordingText text;
    testsupport::recordGame(10 * 3600.0, testsupport::wholeGameThenQuit("Bob", "cyan"),
                            kThinkingTime, text);
    // The first reading of the time of day (the bean's hit points) taken out, as though a
    // game of another version read it one roll later: the game then meets the next key where
    // it asks for its last reading of creation.
    std::string lines = text.text();
    const std::size_t firstTime = lines.find("\ntime ");
    ASSERT_NE(firstTime, std::string::npos);
    lines.erase(firstTime + 1, lines.find('\n', firstTime + 1) - firstTime);
    const std::size_t nextKey = lines.find("\nkey ", firstTime);
    const int lineNumber =
        static_cast<int>(std::count(lines.begin(), lines.begin() + nextKey + 1, '\n')) + 1;
    try {
        testsupport::replayGame(platform::parseRecording(lines));
        FAIL() << "the replay went on";
    } catch (const platform::ReplayDiverged& error) {
        EXPECT_EQ(error.lineNumber(), lineNumber) << error.what();
        EXPECT_NE(std::string(error.what())
                      .find("asked for the time of day where the recording "
                            "has a key"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
