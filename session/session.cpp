#include "session/session.h"

#include <exception>
#include <utility>

#include "platform/base/program_end.h"
#include "platform/time/scaled_clock.h"
#include "recording/game_recorder.h"
#include "recording/game_replayer.h"
#include "session/main_cycle.h"
#include "session/watched_replay.h"

namespace session {
namespace {

// The keeper's lines, with a look after each at whether it still keeps them.
class WatchedKeeper : public platform::RecordingSink {
  public:
    WatchedKeeper(RecordingKeeper& keeper, std::function<void()> afterEachLine)
        : keeper_(keeper), afterEachLine_(std::move(afterEachLine)) {}

    void writeLine(std::string_view line) override {
        keeper_.writeLine(line);
        afterEachLine_();
    }

  private:
    RecordingKeeper& keeper_;
    std::function<void()> afterEachLine_;
};

// How `body` ended: through endProgram or by returning, through a failure, or, in a replay,
// at the end of its recording or where it went another way.
Ending endingOf(const std::function<void()>& body, bool replaying, const std::string& replayName) {
    const Ending::Kind over = replaying ? Ending::Kind::replayOver : Ending::Kind::quit;
    try {
        body();
        return ended(over);
    } catch (const platform::ProgramEnd&) {
        return ended(over);
    } catch (const platform::RecordingEnded&) {
        return ended(Ending::Kind::replayOver);
    } catch (...) {
        return faultEnding(replayName);
    }
}

// The last picture reaches the display however the game ended (the page draws only when the
// game waits). A display that has failed has nothing more to show, and the ending already says
// what went wrong.
void presentLastPicture(platform::Console& console) {
    try {
        console.present();
    } catch (...) {
    }
}

}  // namespace

void playTheGame(platform::Console& console, std::function<void()> battleDecided) {
    game::Context context{console, {}, std::move(battleDecided)};
    mainCycle(context);
}

Session::Session(Play play) : play_(std::move(play)) {}

void Session::recordInto(RecordingKeeper& keeper, std::string name,
                         const platform::RecordingHeader& header) {
    keeper_ = &keeper;
    recordingName_ = std::move(name);
    header_ = header;
}

void Session::replay(platform::Recording recording, std::string name, ReplaySettings settings) {
    recording_ = std::move(recording);
    replayName_ = std::move(name);
    settings_ = std::move(settings);
}

Ending Session::run(const BackEnds& backEnds) {
    Ending ending = recording_ ? replay(backEnds) : play(backEnds);
    if (keeper_) {
        noteWhetherTheRecordingStopped();
    }
    ending.notices = notices_.lines();
    ending.recordingStopped = recordingStopped_;
    return ending;
}

Ending Session::play(const BackEnds& real) {
    platform::Terminal* terminal = real.terminal;
    platform::TimeOfDaySource* timeOfDay = real.timeOfDay;
    std::optional<WatchedKeeper> sink;
    std::optional<platform::GameRecorder> recorder;
    std::optional<platform::RecordingTerminal> recordedKeys;
    std::optional<platform::RecordingTimeOfDay> recordedTime;
    if (keeper_) {
        sink.emplace(*keeper_, [this] { noteWhetherTheRecordingStopped(); });
        recorder.emplace(*sink, *real.clock, header_);
        recordedKeys.emplace(*real.terminal, *recorder);
        recordedTime.emplace(*real.timeOfDay, *recorder);
        terminal = &*recordedKeys;
        timeOfDay = &*recordedTime;
    }
    platform::Console console(*terminal, *real.clock, *real.sound, *timeOfDay);
    Ending ending = endingOf([&] { play_(console); }, false, {});
    presentLastPicture(console);
    return ending;
}

Ending Session::replay(const BackEnds& real) {
    if (settings_.watcher) {
        platform::SilentToneSink silence;
        BackEnds watched = real;
        if (!playsSound()) {
            watched.sound = &silence;
        }
        return watchReplay(*recording_, replayName_, settings_, watched, play_);
    }
    platform::Clock* clock = real.clock;
    std::optional<platform::ScaledClock> fastClock;
    if (settings_.speed > 1) {
        fastClock.emplace(*real.clock, settings_.speed);
        clock = &*fastClock;
    }
    platform::SilentToneSink silence;
    platform::ToneSink& sound = playsSound() ? *real.sound : silence;
    platform::GameReplayer replayer(*recording_, *clock);
    platform::ReplayTerminal replayedKeys(*real.terminal, replayer, settings_.ignorePlayersKeys);
    platform::ReplayTimeOfDay replayedTime(replayer);
    platform::Console console(replayedKeys, *clock, sound, replayedTime);

    Ending ending = endingOf([&] { play_(console); }, true, replayName_);
    presentLastPicture(console);
    if (ending.kind != Ending::Kind::replayOver) {
        return ending;
    }
    ending.line = replayer.endSummary();
    if (settings_.endLineRow) {
        const int row = settings_.endLineRow();
        Ending left =
            endingOf([&] { replayedKeys.stopAtEnd(console.screen(), row); }, true, replayName_);
        if (left.kind != Ending::Kind::replayOver) {
            return left;
        }
    }
    return ending;
}

void Session::noteWhetherTheRecordingStopped() {
    if (recordingStopped_ || !keeper_->failed()) {
        return;
    }
    recordingStopped_ = true;
    notices_.add(recordingStoppedLine(recordingName_, keeper_->failedAtLine(), keeper_->failure()));
}

}  // namespace session
