/*
 * Runs the game's main cycle with a scripted keyboard and a virtual clock, and collects what the
 * recorder writes as one string. For each key, Director looks at the screen, picks the key that
 * answers the prompt and, where that key leads to rolls, announces them to SteeredTimeOfDay. The
 * next reading of the time takes one announced roll and searches forward for a time that gives it.
 * Rolls must therefore be announced before the readings they are meant for, and in the order the
 * game makes them.
 */
#include "tools/golden_games/game_director.h"

#include <deque>
#include <optional>
#include <stdexcept>

#include "game/game_state.h"
#include "platform/base/program_end.h"
#include "platform/base/rounding.h"
#include "platform/console/console.h"
#include "platform/testing/screen_text.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/testing/tone_log.h"
#include "platform/testing/virtual_clock.h"
#include "recording/game_recorder.h"
#include "session/main_cycle.h"

namespace golden {
namespace {

using platform::Key;

// How long the player looks at each screen before pressing the next key.
constexpr platform::Nanoseconds kThinkingTime = 400'000'000;
// A roll is one of ten values; far fewer ticks than this always find the one wanted.
constexpr int kLongestWaitInTicks = 5000;
// A planned fight is short; one that goes on longer than this has gone wrong.
constexpr int kMostTurnsOfAGame = 60;

class TextSink : public platform::RecordingSink {
  public:
    // Adds no line end of its own: the text is exactly what the recorder hands over.
    void writeLine(std::string_view line) override { text_ += line; }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// The time of day on the virtual clock, moved on by whole ticks where a planned roll is due.
class SteeredTimeOfDay : public platform::TimeOfDaySource {
  public:
    SteeredTimeOfDay(platform::testing::VirtualClock& clock, double startSeconds)
        : clock_(clock), startSeconds_(startSeconds) {}

    void steerBy(const platform::RandomGenerator& generator) { generator_ = &generator; }
    void expectRoll(int roll) { dueRolls_.push_back(roll); }
    bool rollsDue() const { return !dueRolls_.empty(); }

    // With no roll due, this is the start time plus the virtual clock plus the shift so far. With
    // one due, each reading uses up one roll, even if the game wanted the time for something else.
    // steerBy must have been called by then.
    platform::TimeOfDay now() override {
        const double seconds =
            startSeconds_ + static_cast<double>(clock_.now()) / platform::kNanosecondsPerSecond;
        if (dueRolls_.empty()) {
            return platform::timeOfDayAt(seconds + laterBySeconds_);
        }
        const int wanted = dueRolls_.front();
        dueRolls_.pop_front();
        for (int ticks = 0; ticks < kLongestWaitInTicks; ++ticks) {
            // The search starts from the shift already reached, so steering never turns the time
            // back.
            const double later = laterBySeconds_ + ticks / platform::kClockTicksPerSecond;
            const platform::TimeOfDay reading = platform::timeOfDayAt(seconds + later);
            // Each try reseeds a fresh copy, which leaves the game's own generator as it is. A
            // fraction of 0.72, for example, becomes 7.2 and counts as a roll of 7.
            platform::RandomGenerator trial = *generator_;
            trial.reseed(reading.secondsSinceMidnight());
            if (platform::roundHalfEven(trial.randomFraction() * 10) == wanted) {
                laterBySeconds_ = later;
                return reading;
            }
        }
        throw std::runtime_error("no time of day gives the roll " + std::to_string(wanted));
    }

  private:
    platform::testing::VirtualClock& clock_;
    double startSeconds_;
    double laterBySeconds_ = 0;
    const platform::RandomGenerator* generator_ = nullptr;
    std::deque<int> dueRolls_;
};

bool turnPromptShown(const platform::ScreenModel& shown) {
    return platform::testing::textAt(shown, 18, 1, 80).find("'s turn.  Press any key") !=
           std::string::npos;
}

std::vector<Key> typed(const std::string& line) {
    std::vector<Key> keys;
    for (const char c : line) {
        keys.emplace_back(1, c);
    }
    keys.push_back(platform::kEnterKey);
    return keys;
}

// Presses the keys of the plan and tells the time of day which roll each key leads to.
class Director {
  public:
    Director(const PlannedRecording& plan, const game::GameState& state, SteeredTimeOfDay& time)
        : plan_(plan), state_(state), time_(time) {}

    // Keys still queued go first, so a line once begun is typed to its end whatever the screen
    // shows meanwhile.
    std::optional<Key> nextKey(const platform::ScreenModel& shown) {
        if (!queued_.empty()) {
            return takeQueued();
        }
        if (platform::testing::promptStandsAlone(shown, "What is your bean's name? ")) {
            // Must come before game_ is replaced, since it looks at what is left of the finished
            // game's rolls.
            checkTheLastGameEndedAsPlanned();
            if (nextGame_ == plan_.games.size()) {
                queue(typed("QUIT"));
            } else {
                // A copy, because nextRoll removes rolls from its lists while the plan stays
                // unchanged.
                game_ = plan_.games[nextGame_++];
                turns_ = 0;
                queue(typed(game_.name));
            }
            return takeQueued();
        }
        if (platform::testing::promptStandsAlone(shown, "What colour is your bean? ")) {
            queue(typed(game_.colour));
            // Held back until the last key of the colour is taken; announced now, they could be
            // spent on a reading made during the typing.
            rollsAfterQueue_ = {game_.beanHitPointsRoll, game_.harryHitPointsRoll,
                                game_.superpower};
            return takeQueued();
        }
        if (turnPromptShown(shown)) {
            // The two numbers stand for the bean winning and the bean losing, not for the two
            // sides. Tulip is to win with three rolls planned, so a fourth turn of hers would roll
            // 7 and a fourth of Harry's 1.
            time_.expectRoll(state_.turnName == state_.beanName ? nextRoll(game_.beanRolls, 7, 2)
                                                                : nextRoll(game_.harryRolls, 1, 7));
        }
        return Key(" ");
    }

  private:
    void queue(const std::vector<Key>& keys) { queued_.assign(keys.begin(), keys.end()); }

    // Needs a queue that is not empty; typed ensures this, as even an empty line gives the Enter
    // key.
    Key takeQueued() {
        Key key = queued_.front();
        queued_.pop_front();
        if (queued_.empty()) {
            for (const int roll : rollsAfterQueue_) {
                time_.expectRoll(roll);
            }
            rollsAfterQueue_.clear();
        }
        return key;
    }

    // Counts the turns of both sides together: the 60th still gets its roll, the 61st throws.
    int nextRoll(std::vector<int>& planned, int whenTheBeanWins, int whenTheBeanLoses) {
        if (++turns_ > kMostTurnsOfAGame) {
            throw std::runtime_error("a game of " + plan_.fileName + " does not end");
        }
        if (planned.empty()) {
            return game_.beanWins ? whenTheBeanWins : whenTheBeanLoses;
        }
        const int roll = planned.front();
        planned.erase(planned.begin());
        return roll;
    }

    // Runs at each name prompt, the one answered with QUIT included. A roll announced but never
    // read counts as unused too.
    void checkTheLastGameEndedAsPlanned() const {
        if (nextGame_ == 0) {
            return;
        }
        const std::string which = "game " + std::to_string(nextGame_) + " of " + plan_.fileName;
        if (time_.rollsDue() || !game_.beanRolls.empty() || !game_.harryRolls.empty()) {
            throw std::runtime_error(which + " ended before all its rolls were used");
        }
        if ((state_.harryHitPoints < 1) != game_.beanWins) {
            throw std::runtime_error(which + " ended with the other side winning");
        }
    }

    const PlannedRecording& plan_;
    const game::GameState& state_;
    SteeredTimeOfDay& time_;
    // Games begun so far, which is also the number, counted from 1, of the one being played.
    std::size_t nextGame_ = 0;
    int turns_ = 0;
    PlannedGame game_;
    std::deque<Key> queued_;
    std::vector<int> rollsAfterQueue_;
};

}  // namespace

std::string recordPlannedGames(const PlannedRecording& plan, const std::string& gameVersion) {
    platform::testing::VirtualClock clock;
    SteeredTimeOfDay timeOfDay(clock, plan.startSecondsSinceMidnight);
    platform::testing::ScriptedTerminal keyboard;
    platform::testing::ToneLog toneLog;
    TextSink text;
    platform::GameRecorder recorder(text, clock, {gameVersion, 80, 25});
    platform::RecordingTerminal recordedKeys(keyboard, recorder);
    platform::RecordingTimeOfDay recordedTime(timeOfDay, recorder);
    platform::Console console(recordedKeys, clock, toneLog, recordedTime);
    // The console needs the time source to be built and the time source needs the console's
    // generator, so this link can only be made afterwards.
    timeOfDay.steerBy(console.generator());

    game::Context context{console, {}};
    Director director(plan, context.state, timeOfDay);
    keyboard.setPlayer([&](const platform::ScreenModel& shown) {
        clock.advance(kThinkingTime);
        return director.nextKey(shown);
    });
    try {
        session::mainCycle(context);
    } catch (const platform::ProgramEnd&) {
        return text.text();
    }
    throw std::runtime_error(plan.fileName + " did not end with QUIT");
}

}  // namespace golden
