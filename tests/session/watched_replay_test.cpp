// Watching a replay as a film, on the test back end: every golden game stepped key by key shows
// at each key the very screen its player saw there; back from the end lands on the key wanted;
// every speed ends on the same last picture; a pause holds the screen and the tones and
// changes nothing after it; a turn jump lands where a turn begins. The watcher's keys, the
// speeds they go through and the state line are checked as a table.

#include "session/watched_replay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/recording/recording_format.h"
#include "platform/testing/screen_text.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/testing/tone_log.h"
#include "platform/testing/virtual_clock.h"
#include "platform/testing/virtual_time_of_day.h"
#include "session/session.h"
#include "session/watching.h"
#include "support/case_names.h"
#include "support/golden_games.h"
#include "support/recorded_game.h"

namespace {

using testsupport::goldenStems;
using testsupport::readWholeFile;

using platform::Key;
using platform::ScreenModel;
using session::WatchState;

const std::filesystem::path kGoldenDirectory = testsupport::goldenDirectory();

// Presses the keys `next` chooses, seeing where the replay stands; between them lets the
// virtual clock run to each deadline.
class ScriptedWatcher : public session::Watcher {
  public:
    using Next = std::function<std::optional<Key>(const WatchState& state)>;
    ScriptedWatcher(platform::testing::VirtualClock& clock, Next next)
        : clock_(clock), next_(std::move(next)) {}

    std::optional<Key> keyBefore(platform::Nanoseconds deadline) override {
        if (std::optional<Key> key = next_(state_)) {
            // A key that changes nothing, again and again, would hold the replay for ever.
            unchangedKeys_ = state_ == stateAtLastKey_ ? unchangedKeys_ + 1 : 0;
            stateAtLastKey_ = state_;
            if (unchangedKeys_ == kMostUnchangedKeys) {
                ADD_FAILURE() << kMostUnchangedKeys << " keys in a row changed nothing; the last, "
                              << key->size() << " bytes long, at \""
                              << session::watchStateLine(state_) << "\"";
                return std::nullopt;
            }
            return key;
        }
        if (deadline != kNoDeadline) {
            clock_.sleepUntil(deadline);
        }
        return std::nullopt;
    }
    // A scripted watcher presses its keys only when the replay waits for it.
    std::optional<Key> keyNow() override { return std::nullopt; }
    void showState(const WatchState& state) override { state_ = state; }

  private:
    static constexpr int kMostUnchangedKeys = 200;
    platform::testing::VirtualClock& clock_;
    Next next_;
    WatchState state_;
    WatchState stateAtLastKey_;
    int unchangedKeys_ = 0;
};

struct Watched {
    session::Ending ending;
    ScreenModel lastShown;
    std::vector<platform::testing::LoggedTone> tones;
};

// One golden game replayed on the test back end under the watcher's keys.
class WatchedGolden {
  public:
    explicit WatchedGolden(const std::string& stem)
        : recording_(platform::parseRecording(readWholeFile(kGoldenDirectory / (stem + ".kzr")))),
          played_(testsupport::replayGame(recording_)) {}

    Watched watch(const ScriptedWatcher::Next& next) {
        terminal_ = platform::testing::ScriptedTerminal();
        platform::testing::VirtualClock clock;
        platform::testing::VirtualTimeOfDay timeOfDay(clock, 12 * 3600.0);
        platform::testing::ToneLog tones;
        tones_ = &tones;
        ScriptedWatcher watcher(clock, next);
        session::ReplaySettings settings;
        settings.watcher = &watcher;
        session::Session session;
        session.replay(recording_, "golden", settings);
        Watched watched;
        watched.ending = session.run({&terminal_, &clock, &tones, &timeOfDay});
        watched.lastShown = terminal_.lastPresented();
        watched.tones = tones.tones();
        tones_ = nullptr;
        return watched;
    }

    // The screen the recorded player saw as they pressed key `key`, counted from 1.
    const ScreenModel& screenAtKey(int key) const {
        return played_.waits.at(static_cast<std::size_t>(key - 1)).screen;
    }
    int keys() const {
        int keys = 0;
        for (const platform::RecordedEvent& event : recording_.events) {
            keys += std::holds_alternative<platform::RecordedKey>(event.what) ? 1 : 0;
        }
        return keys;
    }
    const testsupport::PlayedGame& played() const { return played_; }
    const platform::testing::ScriptedTerminal& terminal() const { return terminal_; }
    const platform::testing::ToneLog& tones() const { return *tones_; }

  private:
    platform::Recording recording_;
    testsupport::PlayedGame played_;
    platform::testing::ScriptedTerminal terminal_;
    platform::testing::ToneLog* tones_ = nullptr;
};

class WatchingAGolden : public testing::TestWithParam<std::string> {};

TEST_P(WatchingAGolden, StepsShowAtEachKeyTheScreenItsPlayerSaw) {
    WatchedGolden golden(GetParam());
    int expected = 1;
    std::vector<int> wrong;
    golden.watch([&](const WatchState& state) -> std::optional<Key> {
        if (state.ended) {
            return "q";
        }
        if (!state.paused) {
            return ".";  // the first step, from the title
        }
        EXPECT_EQ(state.key, expected) << "a step skipped a key or stood still";
        if (!(golden.terminal().lastPresented() == golden.screenAtKey(state.key))) {
            wrong.push_back(state.key);
        }
        ++expected;
        return ".";
    });
    EXPECT_EQ(expected, golden.keys() + 1) << "the steps did not reach the last key";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " keys showed another screen, the first key "
                               << wrong.front() << ":\n"
                               << platform::testing::glyphRows(golden.screenAtKey(wrong.front()));
}

TEST_P(WatchingAGolden, BackFromTheEndToKeyTenLandsOnKeyTensScreen) {
    WatchedGolden golden(GetParam());
    int speedUps = 0;
    bool reachedTheEnd = false;
    std::optional<ScreenModel> landed;
    int presentsBefore = 0;
    const auto started = std::chrono::steady_clock::now();
    golden.watch([&](const WatchState& state) -> std::optional<Key> {
        if (speedUps < 4) {
            ++speedUps;
            return "+";
        }
        if (state.ended) {
            reachedTheEnd = true;
            presentsBefore = golden.terminal().presentCount();
            return ",";
        }
        if (reachedTheEnd && state.paused) {
            // Played again from the start without drawing: the one picture shown is the key's.
            const int presents = golden.terminal().presentCount();
            EXPECT_EQ(presents - presentsBefore, 1) << "going back to key " << state.key;
            presentsBefore = presents;
            if (state.key == 10) {
                landed = golden.terminal().lastPresented();
                return "q";
            }
            return ",";
        }
        return std::nullopt;
    });
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    ASSERT_TRUE(reachedTheEnd);
    ASSERT_TRUE(landed.has_value()) << "the replay never stood at key 10";
    EXPECT_TRUE(*landed == golden.screenAtKey(10))
        << "key 10 showed:\n"
        << platform::testing::glyphRows(*landed) << "its player saw:\n"
        << platform::testing::glyphRows(golden.screenAtKey(10));
    std::printf("%d steps back from the end took %lld ms\n", golden.keys() - 9,
                static_cast<long long>(took.count()));
}

TEST_P(WatchingAGolden, APauseHoldsTheScreenAndTheTonesAndChangesNothingAfter) {
    WatchedGolden golden(GetParam());
    enum { playing, paused, resumed } stage = playing;
    int presentsWhenPaused = 0;
    std::size_t tonesWhenPaused = 0;
    int looks = 0;
    const Watched watched = golden.watch([&](const WatchState& state) -> std::optional<Key> {
        if (state.ended) {
            return "q";
        }
        if (stage == playing && golden.tones().tones().size() >= 20) {
            stage = paused;
            return " ";
        }
        if (stage == paused) {
            if (looks == 0) {
                presentsWhenPaused = golden.terminal().presentCount();
                tonesWhenPaused = golden.tones().tones().size();
            }
            EXPECT_TRUE(state.paused);
            EXPECT_TRUE(golden.tones().paused()) << "the sound went on through the pause";
            EXPECT_EQ(golden.terminal().presentCount(), presentsWhenPaused);
            EXPECT_EQ(golden.tones().tones().size(), tonesWhenPaused);
            if (++looks < 5) {
                return "x";  // no watching key: the pause holds
            }
            stage = resumed;
            return " ";
        }
        return std::nullopt;
    });
    EXPECT_EQ(stage, resumed) << "the replay was never paused";
    EXPECT_TRUE(watched.lastShown == golden.played().finalScreen);
    EXPECT_TRUE(watched.tones == golden.played().tones)
        << "the tones after the pause differ from the replay's without it";
    EXPECT_EQ(watched.ending.kind, session::Ending::Kind::replayOver);
}

TEST_P(WatchingAGolden, TurnJumpsLandWhereATurnBegins) {
    WatchedGolden golden(GetParam());
    std::vector<int> landings;
    bool backAgain = false;
    int landedBack = 0;
    golden.watch([&](const WatchState& state) -> std::optional<Key> {
        if (state.ended || landedBack != 0) {
            return "q";
        }
        if (!state.paused) {
            return " ";
        }
        if (backAgain) {
            landedBack = state.key;
            return "q";
        }
        if (state.key == 0) {
            return "]";  // paused on the title
        }
        if (!landings.empty() && landings.back() == state.key) {
            return std::nullopt;
        }
        landings.push_back(state.key);
        EXPECT_TRUE(golden.terminal().lastPresented() == golden.screenAtKey(state.key))
            << "key " << state.key;
        if (landings.size() == 4) {
            backAgain = true;
            return "[";
        }
        return "]";
    });
    ASSERT_EQ(landings.size(), 4u) << "the game has fewer than three turns";
    EXPECT_LT(landings[1], landings[2]);
    EXPECT_LT(landings[2], landings[3]);
    EXPECT_EQ(landedBack, landings[2]) << "[ did not go back to the turn before";
}

TEST_P(WatchingAGolden, TheScrubbersRequestsLandOnTheKeysAskedFor) {
    WatchedGolden golden(GetParam());
    const std::vector<int> asked = {30, 5, golden.keys(), 1};
    std::size_t next = 0;
    golden.watch([&](const WatchState& state) -> std::optional<Key> {
        if (next > 0 && state.paused && state.key == asked[next - 1]) {
            EXPECT_TRUE(golden.terminal().lastPresented() == golden.screenAtKey(state.key))
                << "key " << state.key;
        } else if (next > 0) {
            return std::nullopt;
        }
        if (next == asked.size()) {
            return "q";
        }
        return session::goToKeyRequest(asked[next++]);
    });
    EXPECT_EQ(next, asked.size()) << "the requests stopped at " << asked[next - 1];
}

INSTANTIATE_TEST_SUITE_P(Golden, WatchingAGolden, testing::ValuesIn(goldenStems()),
                         [](const auto& named) { return testsupport::caseName(named.param); });

class WatchingAtASpeed : public testing::TestWithParam<session::ReplaySpeed> {};

TEST_P(WatchingAtASpeed, EndsOnTheSameLastPicture) {
    WatchedGolden golden("whole_game");
    const session::ReplaySpeed wanted = GetParam();
    const Watched watched = golden.watch([&](const WatchState& state) -> std::optional<Key> {
        if (state.ended) {
            return "q";
        }
        if (state.speed.fasterThan(wanted)) {
            return "-";
        }
        if (wanted.fasterThan(state.speed)) {
            return "+";
        }
        return std::nullopt;
    });
    EXPECT_TRUE(watched.lastShown == golden.played().finalScreen)
        << platform::testing::glyphRows(watched.lastShown);
    EXPECT_NE(watched.ending.line.find("92 keys"), std::string::npos) << watched.ending.line;
    // Heard at the pace it was played at, and only then.
    if (wanted.isRealTime()) {
        EXPECT_EQ(watched.tones, golden.played().tones);
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, WatchingAtASpeed, testing::ValuesIn(session::kWatchingSpeeds),
                         [](const auto& named) {
                             return "Speed" + std::to_string(named.param.times) + "by" +
                                    std::to_string(named.param.parts);
                         });

TEST(WatchingKeys, EachKeyHasItsCommand) {
    using session::WatchCommand;
    const std::vector<std::pair<Key, WatchCommand>> table = {
        {" ", WatchCommand::pauseOrPlay},
        {".", WatchCommand::stepForward},
        {platform::specialKey('M'), WatchCommand::stepForward},
        {",", WatchCommand::stepBack},
        {platform::specialKey('K'), WatchCommand::stepBack},
        {"]", WatchCommand::nextTurn},
        {"[", WatchCommand::previousTurn},
        {"+", WatchCommand::faster},
        {"=", WatchCommand::faster},
        {"-", WatchCommand::slower},
        {platform::specialKey('G'), WatchCommand::restart},
        {"q", WatchCommand::leave},
        {platform::kEscapeKey, WatchCommand::leave},
        {"x", WatchCommand::none},
        {platform::kEnterKey, WatchCommand::none},
    };
    for (const auto& [key, command] : table) {
        EXPECT_EQ(session::watchCommandOf(key), command) << "key of " << key.size() << " bytes";
    }
}

TEST(WatchingKeys, SpeedsGoFromAQuarterToSixteenAndStopThere) {
    using session::ReplaySpeed;
    EXPECT_EQ(session::fasterSpeed({1, 4}), (ReplaySpeed{1, 2}));
    EXPECT_EQ(session::fasterSpeed({1, 1}), (ReplaySpeed{2, 1}));
    EXPECT_EQ(session::fasterSpeed({16, 1}), (ReplaySpeed{16, 1}));
    EXPECT_EQ(session::slowerSpeed({1, 4}), (ReplaySpeed{1, 4}));
    EXPECT_EQ(session::slowerSpeed({2, 1}), (ReplaySpeed{1, 1}));
    // A --speed off the ladder joins it at the next step.
    EXPECT_EQ(session::fasterSpeed({3, 1}), (ReplaySpeed{4, 1}));
    EXPECT_EQ(session::slowerSpeed({100, 1}), (ReplaySpeed{16, 1}));
    EXPECT_EQ(session::watchStateLine({true, false, {1, 1}, 12, 92, 31'500'000'000, ""}),
              "Paused, key 12 of 92, 0:31");
    EXPECT_EQ(session::watchStateLine({false, false, {1, 4}, 3, 92, 61'000'000'000, ""}),
              "Speed 1/4, key 3 of 92, 1:01");
    EXPECT_EQ(session::watchStateLine({false, true, {16, 1}, 92, 92, 0, ""}),
              "End, key 92 of 92, 0:00");
}

}  // namespace
