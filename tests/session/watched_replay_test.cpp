// Watching a replay as a film, on the test back end: every golden game stepped key by key shows
// at each key the very screen its player saw there; back from the end lands on the key wanted;
// every speed ends on the same last picture; a pause holds the screen and the tones and
// changes nothing after it; a turn jump lands where a turn begins. The watcher's keys, the
// speeds they go through and the state line are checked as a table.

#include "session/watched_replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/testing/screen_text.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/testing/tone_log.h"
#include "platform/testing/virtual_clock.h"
#include "platform/testing/virtual_time_of_day.h"
#include "recording/recording_format.h"
#include "session/session.h"
#include "session/watching.h"
#include "support/case_names.h"
#include "support/game_screens.h"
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
    // The clock is kept by reference, so it must be the one the session runs on and must outlive
    // the watcher; sleeping on another clock would never bring the replay's deadlines closer.
    ScriptedWatcher(platform::testing::VirtualClock& clock, Next next)
        : clock_(clock), next_(std::move(next)) {}

    // Asks `next_` first, with the state last given to `showState`, and lets time pass only when
    // it has no key to press. A returned key therefore costs no virtual time, and a returned
    // nullopt means the clock now stands at the deadline, if there was one.
    std::optional<Key> keyBefore(platform::Nanoseconds deadline) override {
        if (std::optional<Key> key = gaveUp_ ? std::nullopt : next_(state_)) {
            // A key that changes nothing, again and again, would hold the replay for ever.
            unchangedKeys_ = state_ == stateAtLastKey_ ? unchangedKeys_ + 1 : 0;
            stateAtLastKey_ = state_;
            // The count starts at 0 with the first key pressed in a new state, so it reaches 200
            // on the 201st key pressed while the state stays the same. That key is withheld, the
            // test is marked as failed, and `next_` is not asked again.
            if (unchangedKeys_ == kMostUnchangedKeys) {
                ADD_FAILURE() << kMostUnchangedKeys << " keys in a row changed nothing; the last, "
                              << key->size() << " bytes long, at \""
                              << session::watchStateLine(state_) << "\"";
                // From here on it presses nothing: the replay plays out, or leaves its pause.
                gaveUp_ = true;
                return std::nullopt;
            }
            return key;
        }
        // `kNoDeadline` marks a wait with no end, so there is no moment to sleep to and the clock
        // stays where it is.
        if (deadline != kNoDeadline) {
            clock_.sleepUntil(deadline);
        }
        return std::nullopt;
    }
    // A scripted watcher presses its keys only when the replay waits for it.
    std::optional<Key> keyNow() override { return std::nullopt; }
    // The state is copied, so `next_` can read it later, whatever the replay does with its own in
    // the meantime.
    void showState(const WatchState& state) override { state_ = state; }

  private:
    static constexpr int kMostUnchangedKeys = 200;
    platform::testing::VirtualClock& clock_;
    Next next_;
    WatchState state_;
    WatchState stateAtLastKey_;
    int unchangedKeys_ = 0;
    bool gaveUp_ = false;
};

// What is left of one run once its session and tone log are gone: the picture and the tones are
// copied out before `watchWith` returns.
struct Watched {
    session::Ending ending;
    ScreenModel lastShown;
    std::vector<platform::testing::LoggedTone> tones;
};

// One golden game replayed on the test back end under the watcher's keys.
class WatchedGolden {
  public:
    explicit WatchedGolden(const std::string& stem)
        : WatchedGolden(
              platform::parseRecording(readWholeFile(kGoldenDirectory / (stem + ".kzr")))) {}
    // Besides holding the recording, plays it once straight through without a watcher. That plain
    // replay is the yardstick: the screens, tones and last picture of each watched run are
    // compared with `played_`.
    explicit WatchedGolden(platform::Recording recording)
        : recording_(std::move(recording)), played_(testsupport::replayGame(recording_)) {}

    Watched watch(const ScriptedWatcher::Next& next) {
        ScriptedWatcher watcher(clock_, next);
        return watchWith(watcher);
    }

    // Runs the recording once from its start under the given watcher. It can be called again on
    // the same object: terminal, time of day, tone log and session are new for each run, while
    // `clock_` carries on from where the run before left it.
    Watched watchWith(session::Watcher& watcher) {
        // A fresh terminal sets the count of presents and the last picture back, so nothing shown
        // in an earlier run can pass for this one's. It is a member, not a local, because tests
        // look at it both during the run and after it.
        terminal_ = platform::testing::ScriptedTerminal();
        platform::testing::VirtualClock& clock = clock_;
        // Noon, whatever hour the game was recorded at: the replay has to take its times of day
        // from the recording, so this start must make no difference to what is shown.
        platform::testing::VirtualTimeOfDay timeOfDay(clock, 12 * 3600.0);
        platform::testing::ToneLog tones;
        // Lets the watcher's lambda look at the log while the session is running. The log is a
        // local, so `tones()` may be called only from inside a run; the pointer is cleared before
        // the log goes, and afterwards the tones are read from the returned `Watched`.
        tones_ = &tones;
        // The variable has the same name as the namespace, yet `session::Replay` still works below
        // it: a name before `::` is looked up only among namespaces, types and templates.
        session::Session session;
        Watched watched;
        watched.ending = session.run({&terminal_, &clock, &tones, &timeOfDay, &watcher},
                                     session::Replay{recording_, "golden", {}});
        watched.lastShown = terminal_.lastPresented();
        watched.tones = tones.tones();
        tones_ = nullptr;
        return watched;
    }

    // The screen the recorded player saw as they pressed key `key`, counted from 1.
    const ScreenModel& screenAtKey(int key) const {
        // Key 1 is at index 0. There is no screen for key 0, the title: the index would wrap round
        // to a huge number and `at` would throw, so callers check for a key of at least 1 where
        // the title can come up.
        return played_.waits.at(static_cast<std::size_t>(key - 1)).screen;
    }
    // Counts only the key events; other events, such as the readings of the time of day, are
    // passed over. This is the same count as in the end line, 92 for `whole_game`.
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
    platform::testing::VirtualClock& clock() { return clock_; }

  private:
    platform::testing::VirtualClock clock_;
    // Must stay above `played_`: members are initialised in the order they are declared, and
    // `played_` is made by replaying `recording_`.
    platform::Recording recording_;
    testsupport::PlayedGame played_;
    platform::testing::ScriptedTerminal terminal_;
    platform::testing::ToneLog* tones_ = nullptr;
};

class WatchingAGolden : public testing::TestWithParam<std::string> {};

// Each "." is answered by a pause one key further on, so `expected` runs 1, 2, 3 and so on in step
// with `state.key`. After the last key it has been raised once more, which is why the final check
// is against `keys() + 1`.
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
        // EXPECT rather than ASSERT, here and in the other watcher lambdas: ASSERT leaves by a
        // plain `return`, which does not compile in a function that returns a value.
        EXPECT_EQ(state.key, expected) << "a step skipped a key or stood still";
        if (!(golden.terminal().lastPresented() == golden.screenAtKey(state.key))) {
            // Wrong screens are gathered rather than reported one by one, so that a single early
            // difference does not print a picture for each key after it.
            wrong.push_back(state.key);
        }
        ++expected;
        return ".";
    });
    EXPECT_EQ(expected, golden.keys() + 1) << "the steps did not reach the last key";
    // `wrong.front()` is safe to write here although the list should be empty: the streamed
    // message is evaluated only when the check fails.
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
        // Four steps up the speeds first, so that the pass to the end takes fewer virtual seconds;
        // the keys are pressed before anything else is looked at.
        if (speedUps < 4) {
            ++speedUps;
            return "+";
        }
        if (state.ended) {
            reachedTheEnd = true;
            presentsBefore = golden.terminal().presentCount();
            // From the end, the first "," goes to the last key, not to the one before it. The
            // count of presents is taken just before the key is pressed, so the landing is
            // measured from the end picture.
            return ",";
        }
        if (reachedTheEnd && state.paused) {
            // Played again from the start without drawing: the one picture shown is the key's.
            const int presents = golden.terminal().presentCount();
            // The count is renewed at each landing, so each single step back is held to exactly
            // one picture, not just the whole way on average.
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
    // Real time, not the virtual clock's, since the point is how much work the steps cost. It is
    // only printed; no check depends on it, so a slow machine cannot fail the test.
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    ASSERT_TRUE(reachedTheEnd);
    ASSERT_TRUE(landed.has_value()) << "the replay never stood at key 10";
    EXPECT_TRUE(*landed == golden.screenAtKey(10))
        << "key 10 showed:\n"
        << platform::testing::glyphRows(*landed) << "its player saw:\n"
        << platform::testing::glyphRows(golden.screenAtKey(10));
    // The steps run from the end to key 10 with the last key as the first landing, so there are
    // `keys() - 9` of them: with 92 keys, landings 92 down to 10, which is 83.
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
        // Waits for twenty tones, so that the pause falls inside the game with sounds already
        // placed before it, and a tone lost or doubled by pausing would show in the comparison at
        // the end.
        if (stage == playing && golden.tones().tones().size() >= 20) {
            stage = paused;
            return " ";
        }
        if (stage == paused) {
            // The counts are taken at the first look inside the pause, not when Space is pressed,
            // so a picture drawn on entering the pause is already included and only later changes
            // count as a breach.
            if (looks == 0) {
                presentsWhenPaused = golden.terminal().presentCount();
                tonesWhenPaused = golden.tones().tones().size();
            }
            EXPECT_TRUE(state.paused);
            EXPECT_TRUE(golden.tones().paused()) << "the sound went on through the pause";
            EXPECT_EQ(golden.terminal().presentCount(), presentsWhenPaused);
            EXPECT_EQ(golden.tones().tones().size(), tonesWhenPaused);
            // Looks one to four each press "x" and the fifth presses Space, so the pause is
            // checked five times, four of them after a key that must do nothing.
            if (++looks < 5) {
                return "x";  // no watching key: the pause holds
            }
            stage = resumed;
            return " ";
        }
        return std::nullopt;
    });
    // If twenty tones never sounded, the stage would still be `playing` and the comparisons below
    // would pass without a pause having been tried.
    EXPECT_EQ(stage, resumed) << "the replay was never paused";
    EXPECT_TRUE(watched.lastShown == golden.played().finalScreen);
    // Both lists come from the same recording, one replayed with a pause and one straight through,
    // so equality shows that the pause neither dropped, repeated nor altered a tone.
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
        // The replay starts out playing, so Space comes first; the jumps are then made from a
        // standstill on the title, where the key is 0.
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
        // The replay may ask again while still standing at the last landing. Pressing nothing then
        // keeps one place from being counted as two landings.
        if (!landings.empty() && landings.back() == state.key) {
            return std::nullopt;
        }
        landings.push_back(state.key);
        EXPECT_TRUE(golden.terminal().lastPresented() == golden.screenAtKey(state.key))
            << "key " << state.key;
        // Four landings, because the first need not be a turn: a game's first key, its name
        // prompt, is a stop too. The "[" is then pressed at the fourth and must lead back to the
        // third.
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
    // Covers a jump forward from the start, one back, one to the very last key and one to the very
    // first, so both ends of the range are asked for.
    const std::vector<int> asked = {30, 5, golden.keys(), 1};
    std::size_t next = 0;
    golden.watch([&](const WatchState& state) -> std::optional<Key> {
        // `next` counts the requests already made, so `asked[next - 1]` is the one under way.
        // Until the replay stands paused on that key nothing is pressed; once it does, its screen
        // is checked and the next request goes out, or "q" after the last.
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

// Where a turn begins on the screen the player saw: its prompt on the message row.
bool showsATurnsPrompt(const ScreenModel& screen) {
    // Ten characters are just enough for the longer wording: "It is now " has ten and "It's now "
    // nine. The text is read from row 18, column 3.
    const std::string row = platform::testing::textAt(screen, 18, 3, 10);
    return row.starts_with("It's now ") || row.starts_with("It is now ");
}

TEST_P(WatchingAGolden, TurnJumpsStopAtEveryTurnsPromptOnTheWayAndBack) {
    WatchedGolden golden(GetParam());
    std::vector<int> forward;
    std::vector<int> back;
    bool returning = false;
    golden.watch([&](const WatchState& state) -> std::optional<Key> {
        if (!state.paused && !state.ended) {
            return " ";  // paused on the title
        }
        // The end is met twice at most: the first time turns the walk round with "[", the second
        // leaves, so a "[" that failed to move away from the end cannot keep the test running.
        if (state.ended) {
            if (returning) {
                return "q";
            }
            returning = true;
            return "[";
        }
        // The title can be a standstill too, but it has no key and so no recorded screen to
        // compare with.
        if (state.key >= 1) {
            EXPECT_TRUE(golden.terminal().lastPresented() == golden.screenAtKey(state.key))
                << "key " << state.key;
        }
        if (!returning) {
            if (state.key >= 1) {
                forward.push_back(state.key);
            }
            return "]";
        }
        back.push_back(state.key);
        // Key 1 is the last stop on the way back, so the walk leaves there. It is put in the list
        // first, since `back` must hold the same stops as `forward`.
        return state.key == 1 ? "q" : "[";
    });
    std::vector<int> prompts;
    for (int key = 1; key <= golden.keys(); ++key) {
        if (showsATurnsPrompt(golden.screenAtKey(key))) {
            prompts.push_back(key);
        }
    }
    // Each stop is a turn's prompt, a superpower's roll before its show, a game's first key
    // (its name prompt) or the key after which the end screen comes and the next game's.
    const auto isAStop = [&](int key) {
        // The look at `key + 1` is made only when there is a later key. It accepts the stop that
        // ends one game, whose next key is already the following game's name prompt.
        const ScreenModel& screen = golden.screenAtKey(key);
        const auto namePrompt = [&](int at) {
            return platform::testing::promptStandsAlone(golden.screenAtKey(at),
                                                        testsupport::kNamePrompt);
        };
        return showsATurnsPrompt(screen) ||
               platform::testing::textAt(screen, 18, 1, 80).find("S-U-P-E-R-P-O-W-A") !=
                   std::string::npos ||
               namePrompt(key) || (key < golden.keys() && namePrompt(key + 1));
    };
    for (const int landing : forward) {
        EXPECT_TRUE(isAStop(landing)) << "] stopped at key " << landing << ", no stop:\n"
                                      << platform::testing::glyphRows(golden.screenAtKey(landing));
    }
    // With no prompts found the list of missed ones would be empty and the check below would pass
    // without having shown anything.
    ASSERT_GE(prompts.size(), 3u);
    std::vector<int> missed;
    for (const int prompt : prompts) {
        if (std::find(forward.begin(), forward.end(), prompt) == forward.end()) {
            missed.push_back(prompt);
        }
    }
    EXPECT_TRUE(missed.empty()) << "] passed " << missed.size()
                                << " turns' prompts, the first at key "
                                << (missed.empty() ? 0 : missed.front());
    // Sorted alone would allow a jump that stood still: 12, 12, 30 is sorted, but `adjacent_find`
    // finds the pair of 12s. Together the two checks demand strictly rising keys.
    EXPECT_TRUE(std::is_sorted(forward.begin(), forward.end()) &&
                std::adjacent_find(forward.begin(), forward.end()) == forward.end())
        << "] went back or stood still";
    // [ from the end walks the same stops back to the first key.
    std::vector<int> backAgain(back.rbegin(), back.rend());
    EXPECT_EQ(backAgain, forward);
}

// Makes one set of these tests for each golden game's stem; `caseName` gives the stem's name in
// the test list.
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
        // Steps towards the wanted speed one key at a time and stops when neither is faster than
        // the other. This needs a speed that is on the ladder: for 3, which is not, "+" and "-"
        // would be pressed in turn around it.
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
    // The end line must count the recorded keys in full at each speed, so none was skipped on the
    // way to the same picture.
    EXPECT_NE(watched.ending.line.find("92 keys"), std::string::npos) << watched.ending.line;
    // Heard at the pace it was played at, and only then.
    if (wanted.isRealTime()) {
        EXPECT_EQ(watched.tones, golden.played().tones);
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, WatchingAtASpeed, testing::ValuesIn(session::kWatchingSpeeds),
                         [](const auto& named) {
                             // Test names cannot hold a slash, so a speed of 1/4 becomes
                             // `Speed1by4` and a speed of 2 becomes `Speed2by1`.
                             return "Speed" + std::to_string(named.param.times) + "by" +
                                    std::to_string(named.param.parts);
                         });

// Stands the replay paused at key `kAt`, presses one key there, and keeps the state the replay
// shows next, when it next asks the watcher (or, for a key that leaves, as it ends).
class OneKeyWatcher : public session::Watcher {
  public:
    // Far enough from both ends that keys leading back and keys leading on each have somewhere to
    // go.
    static constexpr int kAt = 40;
    OneKeyWatcher(platform::testing::VirtualClock& clock, Key key)
        : clock_(clock), key_(std::move(key)) {}

    std::optional<Key> keyBefore(platform::Nanoseconds deadline) override {
        switch (stage_) {
            case Stage::goingThere:
                // The key under test is pressed only once the replay really stands paused at 40.
                // The request to go there is sent once, and after it the watcher just lets time
                // run.
                if (state_.paused && state_.key == kAt) {
                    stage_ = Stage::pressed;
                    return key_;
                }
                if (!asked_) {
                    asked_ = true;
                    return session::goToKeyRequest(kAt);
                }
                break;
            case Stage::pressed:
                stage_ = Stage::leaving;
                // A key that changes nothing, like "x", may bring no new call to `showState`, so
                // the state is also taken here, when the replay next asks. After that "q" ends the
                // run.
                after_ = state_;
                return "q";
            case Stage::leaving:
                break;
        }
        if (deadline != kNoDeadline) {
            clock_.sleepUntil(deadline);
        }
        return std::nullopt;
    }
    std::optional<Key> keyNow() override { return std::nullopt; }
    void showState(const WatchState& state) override {
        state_ = state;
        // For a key that leaves, the replay does not come back for another key, so the state it
        // shows as it ends has to be caught here.
        if (stage_ == Stage::pressed) {
            after_ = state;
        }
    }
    // False means the replay never stood at key 40, and then `after()` says nothing about the key.
    bool pressed() const { return stage_ != Stage::goingThere; }
    const WatchState& after() const { return after_; }

  private:
    enum class Stage { goingThere, pressed, leaving };
    platform::testing::VirtualClock& clock_;
    Key key_;
    Stage stage_ = Stage::goingThere;
    bool asked_ = false;
    WatchState state_;
    WatchState after_;
};

// Every key a watcher can press, pressed on a replay paused at key 40, against what the replay
// shows next: where it stands, whether it plays, at what speed, or that it has ended.
TEST(WatchingKeys, EachKeyDoesItsOwnThingToAPausedReplay) {
    using session::ReplaySpeed;
    // Being `constexpr`, it can be read in the table's lambdas without a capture.
    constexpr int at = OneKeyWatcher::kAt;
    struct Case {
        const char* name;
        Key key;
        std::function<bool(const WatchState&)> expected;
        const char* means;
    };
    // Makes a check for one exact standstill. Key and speed are captured by copy, since the
    // returned lambda outlives this call; the speed defaults to 1, the speed the replay starts at.
    const auto pausedAt = [](int key, ReplaySpeed speed = {1, 1}) {
        return [key, speed](const WatchState& after) {
            return after.paused && !after.ended && after.key == key && after.speed == speed;
        };
    };
    const auto ended = [](const WatchState& after) { return after.ended; };
    const std::vector<Case> cases = {
        {"Space", " ", [](const WatchState& after) { return !after.paused && after.key >= at; },
         "playing on from key 40"},
        {"Period", ".", pausedAt(at + 1), "paused at key 41"},
        {"Right", platform::specialKey('M'), pausedAt(at + 1), "paused at key 41"},
        {"Comma", ",", pausedAt(at - 1), "paused at key 39"},
        {"Left", platform::specialKey('K'), pausedAt(at - 1), "paused at key 39"},
        {"CloseBracket", "]",
         [](const WatchState& after) { return after.paused && after.key > at; },
         "paused at a stop after key 40"},
        {"OpenBracket", "[", [](const WatchState& after) { return after.paused && after.key < at; },
         "paused at a stop before key 40"},
        {"Plus", "+", pausedAt(at, {2, 1}), "paused at key 40, speed 2"},
        {"Equals", "=", pausedAt(at, {2, 1}), "paused at key 40, speed 2"},
        {"Minus", "-", pausedAt(at, {1, 2}), "paused at key 40, speed 1/2"},
        {"Home", platform::specialKey('G'),
         [](const WatchState& after) {
             // Home differs from a jump to a key: the replay does not pause but plays again, with
             // both the key and the game's time back at nought.
             return !after.paused && after.key == 0 && after.gameTime == 0;
         },
         "playing from the title, key 0 at 0:00"},
        {"q", "q", ended, "ended"},
        {"Q", "Q", ended, "ended"},
        {"Escape", platform::kEscapeKey, ended, "ended"},
        {"GoToKey12", session::goToKeyRequest(12), pausedAt(12), "paused at key 12"},
        {"x", "x", pausedAt(at), "still paused at key 40"},
        {"Enter", platform::kEnterKey, pausedAt(at), "still paused at key 40"},
    };
    WatchedGolden golden("whole_game");
    for (const Case& c : cases) {
        // A new watcher for each key, since its stages only go forward; the golden game is shared,
        // and `watchWith` starts it afresh each time.
        OneKeyWatcher watcher(golden.clock(), c.key);
        const Watched watched = golden.watchWith(watcher);
        ASSERT_TRUE(watcher.pressed()) << c.name << ": the replay never stood paused at key 40";
        const WatchState& after = watcher.after();
        EXPECT_TRUE(c.expected(after)) << c.name << ": expected " << c.means << ", got \""
                                       << session::watchStateLine(after) << "\"";
        // Looked at after the run has ended, so it also shows that leaving by "q" drew nothing
        // over the key's picture. The title and an ended replay are left out, as no player's key
        // belongs to them.
        if (after.paused && !after.ended && after.key >= 1) {
            EXPECT_TRUE(golden.terminal().lastPresented() == golden.screenAtKey(after.key))
                << c.name << ": key " << after.key << " showed another screen than its player's";
        }
        // Leaving early by "q", "Q" or Escape counts as the same kind of ending as playing to the
        // last key.
        EXPECT_EQ(watched.ending.kind, session::Ending::Kind::replayOver) << c.name;
    }
}

TEST(WatchingKeys, SpeedsGoFromAQuarterToSixteenAndStopThere) {
    using session::ReplaySpeed;
    EXPECT_EQ(session::fasterSpeed({1, 4}), (ReplaySpeed{1, 2}));
    EXPECT_EQ(session::fasterSpeed({1, 1}), (ReplaySpeed{2, 1}));
    // The ends of the ladder hold: faster than 16 stays 16, and slower than 1/4 stays 1/4.
    EXPECT_EQ(session::fasterSpeed({16, 1}), (ReplaySpeed{16, 1}));
    EXPECT_EQ(session::slowerSpeed({1, 4}), (ReplaySpeed{1, 4}));
    EXPECT_EQ(session::slowerSpeed({2, 1}), (ReplaySpeed{1, 1}));
    // A --speed off the ladder joins it at the next step.
    EXPECT_EQ(session::fasterSpeed({3, 1}), (ReplaySpeed{4, 1}));
    EXPECT_EQ(session::slowerSpeed({100, 1}), (ReplaySpeed{16, 1}));
    // The time is cut to whole seconds, not rounded: 31.5 seconds reads 0:31. "Paused" or "End"
    // takes the place of the speed, so the speed of 16 in the last example is not shown.
    EXPECT_EQ(session::watchStateLine({true, false, {1, 1}, 12, 92, 31'500'000'000, ""}),
              "Paused, key 12 of 92, 0:31");
    EXPECT_EQ(session::watchStateLine({false, false, {1, 4}, 3, 92, 61'000'000'000, ""}),
              "Speed 1/4, key 3 of 92, 1:01");
    EXPECT_EQ(session::watchStateLine({false, true, {16, 1}, 92, 92, 0, ""}),
              "End, key 92 of 92, 0:00");
}

// The whole golden game six times over, and its QUIT: a recording long enough that going back
// comes from a later game's start, not the recording's.
platform::Recording sixGames() {
    return testsupport::gamesRecorded(6);
}

TEST(WatchingALongRecording, GoingBackLandsOnTheScreenOfEveryKeyAsked) {
    WatchedGolden games(sixGames());
    // The fixed keys asked for below go up to 200, and `keys() - 50` must lie well inside the
    // recording too.
    ASSERT_GE(games.keys(), 220);
    // From the end back a key, then to keys in each game, late and early, and the first.
    const std::vector<int> asked = {games.keys(), 200, 88, 87, 150, 1, games.keys() - 50};
    std::size_t next = 0;
    bool reachedTheEnd = false;
    games.watch([&](const WatchState& state) -> std::optional<Key> {
        if (!reachedTheEnd) {
            if (!state.ended) {
                // The type is spelled out because `std::nullopt` and a plain string have no common
                // type for the conditional to take.
                return state.speed == session::ReplaySpeed{16, 1} ? std::nullopt
                                                                  : std::optional<Key>("+");
            }
            reachedTheEnd = true;
            // Lands on the last key, which is why `asked` starts with `keys()` although no request
            // is ever sent for it.
            return ",";
        }
        if (!state.paused) {
            return std::nullopt;
        }
        // Expects each request to have landed by the time the replay next asks in a pause; `next`
        // moves on only after the landing is checked, so the key and the screen are both tied to
        // the request that led there.
        EXPECT_EQ(state.key, asked[next]);
        EXPECT_TRUE(games.terminal().lastPresented() == games.screenAtKey(state.key))
            << "key " << state.key << " showed:\n"
            << platform::testing::glyphRows(games.terminal().lastPresented());
        if (++next == asked.size()) {
            return "q";
        }
        return session::goToKeyRequest(asked[next]);
    });
    EXPECT_EQ(next, asked.size());
}

// A watcher that presses a burst of keys at once when the replay stands at a key: the first
// where the replay waits for it, the rest as the replay looks for more.
class BurstWatcher : public session::Watcher {
  public:
    BurstWatcher(platform::testing::VirtualClock& clock, int atKey, std::vector<Key> burst)
        : clock_(clock), atKey_(atKey), burst_(std::move(burst)) {}

    // Hands over only the first key of the burst; the rest can leave only through `keyNow`. Once
    // the burst has begun, each further wait in a pause is noted as a landing, so the first
    // landing is where the keys taken up to then have led together.
    std::optional<Key> keyBefore(platform::Nanoseconds deadline) override {
        if (state_.key >= atKey_ && !started_) {
            started_ = true;
            return keyNow();
        }
        if (state_.ended) {
            return "q";
        }
        if (deadline != kNoDeadline) {
            clock_.sleepUntil(deadline);
        }
        if (state_.paused) {
            landings_.push_back(state_);
        }
        return std::nullopt;
    }
    std::optional<Key> keyNow() override {
        // A replay whose keys are all late may look for keys without ever waiting, so the burst
        // can begin here as well as in `keyBefore`.
        started_ = started_ || state_.key >= atKey_;
        if (!started_ || next_ == burst_.size()) {
            return std::nullopt;
        }
        return burst_[next_++];
    }
    void showState(const WatchState& state) override { state_ = state; }
    const std::vector<WatchState>& landings() const { return landings_; }
    std::size_t pressed() const { return next_; }

  private:
    platform::testing::VirtualClock& clock_;
    int atKey_;
    std::vector<Key> burst_;
    bool started_ = false;
    std::size_t next_ = 0;
    WatchState state_;
    std::vector<WatchState> landings_;
};

TEST(WatchersKeys, TwentyStepsBackAtOnceGoBackTwentyKeys) {
    WatchedGolden golden("whole_game");
    BurstWatcher watcher(golden.clock(), 50, std::vector<Key>(20, ","));
    golden.watchWith(watcher);
    ASSERT_FALSE(watcher.landings().empty()) << "the steps back landed nowhere";
    // Twenty back from 50 is 30. Were the replay to stop and wait after each step, the first
    // landing would be 49 instead.
    EXPECT_EQ(watcher.landings().front().key, 30);
    EXPECT_TRUE(golden.terminal().lastPresented() == golden.screenAtKey(30) ||
                watcher.landings().size() > 1);
}

// Where ] lands from the title, pressed once at each landing.
std::vector<int> turnJumpsFromTheTitle(WatchedGolden& golden) {
    std::vector<int> landings;
    golden.watch([&](const WatchState& state) -> std::optional<Key> {
        if (state.ended) {
            return "q";
        }
        if (!state.paused) {
            return " ";
        }
        // Leaves out the title, so the first entry is where the first "]" lands and entry 9 is
        // where the tenth does.
        if (state.key >= 1) {
            landings.push_back(state.key);
        }
        return "]";
    });
    return landings;
}

TEST(WatchersKeys, TenTurnJumpsAtOnceLandWhereTenOneByOneDo) {
    WatchedGolden golden("sugarlips_to_third_eye");
    const std::vector<int> oneByOne = turnJumpsFromTheTitle(golden);
    // At least twelve stops, so that the tenth is neither the last one nor the end, where extra
    // jumps might land on the same place unnoticed.
    ASSERT_GE(oneByOne.size(), 12u);
    // Space first, to pause on the title as the one-by-one jumps do, so that both start from the
    // same place. With `atKey` 0 the burst can begin at the first wait.
    std::vector<Key> burst = {" "};
    burst.insert(burst.end(), 10, "]");
    BurstWatcher watcher(golden.clock(), 0, burst);
    golden.watchWith(watcher);
    ASSERT_FALSE(watcher.landings().empty()) << "the jumps landed nowhere";
    EXPECT_EQ(watcher.landings().front().key, oneByOne[9]);
}

TEST(WatchersKeys, AJumpBackFromTheEndHoldsWhereItLands) {
    WatchedGolden golden("birthmark_and_glasses");
    bool jumped = false;
    std::optional<WatchState> landed;
    golden.watch([&](const WatchState& state) -> std::optional<Key> {
        // The first call after "[" is the one that counts: it keeps what the replay shows then,
        // and leaves.
        if (jumped) {
            landed = state;
            return "q";
        }
        if (state.ended) {
            jumped = true;
            return "[";
        }
        return state.speed == session::ReplaySpeed{16, 1} ? std::nullopt : std::optional<Key>("+");
    });
    ASSERT_TRUE(landed.has_value()) << "[ at the end left the replay";
    EXPECT_TRUE(landed->paused && !landed->ended) << session::watchStateLine(*landed);
    EXPECT_LT(landed->key, golden.keys());
    EXPECT_TRUE(golden.terminal().lastPresented() == golden.screenAtKey(landed->key));
}

TEST(WatchersKeys, AQAfterTwentyStepsBackLeaves) {
    WatchedGolden golden("whole_game");
    std::vector<Key> burst(20, ",");
    burst.push_back("q");
    BurstWatcher watcher(golden.clock(), 50, burst);
    const Watched watched = golden.watchWith(watcher);
    // All 21 keys were taken, so the "q" was handed over and did not stay behind the steps back.
    EXPECT_EQ(watcher.pressed(), burst.size());
    // The steps must not be carried out to a standstill first: with the "q" already pressed, the
    // replay leaves without waiting in a pause.
    EXPECT_TRUE(watcher.landings().empty())
        << "the replay stood at key " << watcher.landings().front().key << " after the q";
    EXPECT_EQ(watched.ending.kind, session::Ending::Kind::replayOver);
}

// A recording of a great many keys all at the start's moment: the game takes each at once, so
// the replay never waits for its clock, and only asking the watcher between the keys lets it in.
platform::Recording keysAllAtTheStart(int keys) {
    platform::Recording recording;
    recording.header.gameVersion = "1.0.0";
    recording.header.terminalColumns = 80;
    recording.header.terminalRows = 25;
    for (int key = 0; key < keys; ++key) {
        recording.events.push_back({platform::RecordedKey{"a", 0}, key + 2});
    }
    return recording;
}

TEST(WatchersKeys, ComeFirstThoughTheRecordingsKeysAreAllLate) {
    struct Case {
        const char* name;
        Key key;
        bool paused;
    };
    for (const Case& c : {Case{"q", "q", false}, Case{"Escape", platform::kEscapeKey, false},
                          Case{"Space", " ", true}}) {
        platform::testing::VirtualClock clock;
        // Key 1 is the earliest moment at which the recording's keys are already running, with
        // almost all of the 100,000 still to come.
        BurstWatcher watcher(clock, 1, {c.key});
        platform::testing::ScriptedTerminal terminal;
        platform::testing::VirtualTimeOfDay timeOfDay(clock, 12 * 3600.0);
        platform::testing::ToneLog tones;
        session::Session session;
        const session::Ending ending =
            session.run({&terminal, &clock, &tones, &timeOfDay, &watcher},
                        session::Replay{keysAllAtTheStart(100'000), "late keys", {}});
        EXPECT_EQ(watcher.pressed(), 1u) << c.name;
        if (c.paused) {
            ASSERT_FALSE(watcher.landings().empty()) << c.name << " did not pause";
            // The pause must come within the first hundred keys, so a replay that looks for the
            // watcher's keys only now and then, or at the end, fails.
            EXPECT_LT(watcher.landings().front().key, 100) << c.name;
        } else {
            EXPECT_TRUE(ending.line.starts_with("End of the recording: ")) << ending.line;
            // The end line counts the keys played, so a full 100,000 would mean that the key to
            // leave was not heeded until the recording had run out.
            EXPECT_EQ(ending.line.find("100000 keys"), std::string::npos)
                << c.name << " was obeyed only at the end: " << ending.line;
        }
    }
}

TEST(WatchingClock, HomeReadsNoughtAndTheEndReadsTheEndLinesTime) {
    WatchedGolden golden("whole_game");
    std::vector<WatchState> afterHome;
    bool home = false;
    WatchState atTheEnd;
    golden.watch([&](const WatchState& state) -> std::optional<Key> {
        if (state.ended) {
            atTheEnd = state;
            return "q";
        }
        // Two visits at key 40: the first presses Space and the second, now paused, presses Home.
        // `home` keeps the replay from being sent back again when it passes key 40 a second time.
        if (!home && state.key == 40) {
            if (!state.paused) {
                return " ";
            }
            home = true;
            return platform::specialKey('G');
        }
        if (home && afterHome.size() < 3) {
            afterHome.push_back(state);
        }
        return std::nullopt;
    });
    // Two states are needed: one as Home lands, and one after it to show that the time goes on
    // from nought.
    ASSERT_GE(afterHome.size(), 2u);
    EXPECT_EQ(session::watchStateLine(afterHome[0]), "Speed 1, key 0 of 92, 0:00");
    EXPECT_LT(afterHome[1].gameTime, 5 * platform::kNanosecondsPerSecond)
        << "the clock went on from the first pass: " << session::watchStateLine(afterHome[1]);
    const std::string line = session::watchStateLine(atTheEnd);
    // The time is the last word of the state line. For "End, key 92 of 92, 0:59" it is "0:59", and
    // the summary must then contain " in 0:59.", so the two cannot tell different times.
    const std::string time = line.substr(line.rfind(' ') + 1);
    EXPECT_NE(atTheEnd.summary.find(" in " + time + "."), std::string::npos)
        << line << " against " << atTheEnd.summary;
}

}  // namespace
