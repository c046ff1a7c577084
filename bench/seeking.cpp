#include "bench/seeking.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "bench/statistics.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/testing/tone_log.h"
#include "platform/testing/virtual_clock.h"
#include "platform/testing/virtual_time_of_day.h"
#include "recording/game_code.h"
#include "recording/recording_format.h"
#include "session/session.h"
#include "session/watching.h"
#include "support/golden_games.h"
#include "support/recorded_game.h"

namespace bench {
namespace {

const std::filesystem::path kGoldenDirectory = testsupport::goldenDirectory();
constexpr int kRounds = 20;

std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs to the end at the fastest speed, then goes back to key 10 in one jump ('[' from the
// end lands on a turn, ',' on the last key; Home and ten steps would be ten seeks), timing the
// jump alone: the seek that , and [ make is the same whole replay up to the key.
class SeekingWatcher : public session::Watcher {
  public:
    // Back to key `goTo`, or with none one step back.
    SeekingWatcher(platform::testing::VirtualClock& clock, int goTo) : clock_(clock), goTo_(goTo) {}

    std::optional<platform::Key> keyBefore(platform::Nanoseconds deadline) override {
        if (speedUps_ < 4) {
            ++speedUps_;
            return "+";
        }
        if (state_.ended && !seekStarted_) {
            seekStarted_ = true;
            started_ = std::chrono::steady_clock::now();
            return goTo_ > 0 ? session::goToKeyRequest(goTo_) : platform::Key(",");
        }
        if (seekStarted_ && state_.paused) {
            took_ = std::chrono::steady_clock::now() - started_;
            return "q";
        }
        if (deadline != kNoDeadline) {
            clock_.sleepUntil(deadline);
        }
        return std::nullopt;
    }
    std::optional<platform::Key> keyNow() override { return std::nullopt; }
    void showState(const session::WatchState& state) override { state_ = state; }
    double milliseconds() const { return std::chrono::duration<double, std::milli>(took_).count(); }

  private:
    platform::testing::VirtualClock& clock_;
    int goTo_;
    session::WatchState state_;
    int speedUps_ = 0;
    bool seekStarted_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::duration took_{};
};

double oneSeekBack(const platform::Recording& recording, int goTo = 0) {
    platform::testing::ScriptedTerminal terminal;
    platform::testing::VirtualClock clock;
    platform::testing::VirtualTimeOfDay timeOfDay(clock, 12 * 3600.0);
    platform::testing::ToneLog tones;
    SeekingWatcher watcher(clock, goTo);
    session::Session session;
    session.run({&terminal, &clock, &tones, &timeOfDay, &watcher},
                session::Replay{recording, "golden", {}});
    return watcher.milliseconds();
}

}  // namespace

void measureSeeking(FigureTable& table) {
    table.beginPart("watching a replay",
                    "each golden game on the test back end: played to its end, then back one key "
                    "(played again from the last game's start before it, silent and undrawn, up "
                    "to the key), " +
                        std::to_string(kRounds) + " times; and the length of its link");
    // Long recordings, many of Bob's games one after another: one step back from the end comes
    // from the last game's start, however long the recording before it.
    for (const int games : {1, 220, 2120}) {
        const platform::Recording recording = testsupport::gamesRecorded(games);
        const std::size_t keys = static_cast<std::size_t>(
            std::count_if(recording.events.begin(), recording.events.end(), [](const auto& event) {
                return std::holds_alternative<platform::RecordedKey>(event.what);
            }));
        std::vector<double> steps;
        std::vector<double> lastTurns;
        for (int round = 0; round < 5; ++round) {
            steps.push_back(oneSeekBack(recording));
            // The QUIT's five keys, then the last game's final key: a whole game to play again.
            lastTurns.push_back(oneSeekBack(recording, static_cast<int>(keys) - 5));
        }
        table.add(
            {format("%d games, %zu keys: one step back from the end, slowest of 5", games, keys),
             format("%.1f ms", largest(steps)), "<= 50 ms", largest(steps) <= 50.0});
        table.add({format("%d games, %zu keys: back to the last game's final key, slowest of 5",
                          games, keys),
                   format("%.1f ms", largest(lastTurns)), "<= 50 ms", largest(lastTurns) <= 50.0});
    }
    for (const char* stem : {"whole_game", "sugarlips_to_third_eye", "vampirism_to_frog_tongue",
                             "birthmark_and_glasses"}) {
        const platform::Recording recording = platform::parseRecording(
            readWholeFile(kGoldenDirectory / (std::string(stem) + ".kzr")));
        std::vector<double> times;
        for (int round = 0; round < kRounds; ++round) {
            times.push_back(oneSeekBack(recording));
        }
        table.add({std::string(stem) + ": back from the end, slowest of " + std::to_string(kRounds),
                   format("%.1f ms", largest(times)), "< 100 ms", largest(times) < 100.0});
        const std::size_t link = 6 + platform::gameCodeOf(recording).size();
        table.add({std::string(stem) + ": its link after the page's address",
                   format("%zu characters", link), "<= 600", link <= 600});
    }
}

}  // namespace bench
