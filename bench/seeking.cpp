#include "bench/seeking.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/statistics.h"
#include "platform/recording/game_code.h"
#include "platform/recording/recording_format.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/testing/tone_log.h"
#include "platform/testing/virtual_clock.h"
#include "platform/testing/virtual_time_of_day.h"
#include "session/session.h"
#include "session/watching.h"

namespace bench {
namespace {

const std::filesystem::path kGoldenDirectory = KAZOOTRON_GOLDEN_DIR;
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
    explicit SeekingWatcher(platform::testing::VirtualClock& clock) : clock_(clock) {}

    std::optional<platform::Key> keyBefore(platform::Nanoseconds deadline) override {
        if (speedUps_ < 4) {
            ++speedUps_;
            return "+";
        }
        if (state_.ended && !seekStarted_) {
            seekStarted_ = true;
            started_ = std::chrono::steady_clock::now();
            return ",";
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
    session::WatchState state_;
    int speedUps_ = 0;
    bool seekStarted_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::duration took_{};
};

double oneSeekBack(const platform::Recording& recording) {
    platform::testing::ScriptedTerminal terminal;
    platform::testing::VirtualClock clock;
    platform::testing::VirtualTimeOfDay timeOfDay(clock, 12 * 3600.0);
    platform::testing::ToneLog tones;
    SeekingWatcher watcher(clock);
    session::ReplaySettings settings;
    settings.watcher = &watcher;
    session::Session session;
    session.replay(recording, "golden", settings);
    session.run({&terminal, &clock, &tones, &timeOfDay});
    return watcher.milliseconds();
}

}  // namespace

void measureSeeking(FigureTable& table) {
    table.beginPart("watching a replay",
                    "each golden game on the test back end: played to its end, then back one key "
                    "(the whole game played again from its start, silent and undrawn, up to the "
                    "last key), " +
                        std::to_string(kRounds) + " times; and the length of its link");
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
