/*
 * Runs the game on a console built over the edition's back ends and turns whatever stops it into
 * an Ending. A replay with a watcher goes to watchReplay; one without gets its keys and times from
 * a replayer; a game played with a keeper has its terminal and time of day wrapped so that both
 * are recorded. The last two run the game inside endingOf, so its exceptions become endings, and
 * then present the last picture.
 */
#include "session/session.h"

#include <exception>
#include <optional>
#include <utility>

#include "platform/base/program_end.h"
#include "platform/time/scaled_clock.h"
#include "recording/game_recorder.h"
#include "recording/game_replayer.h"
#include "session/main_cycle.h"
#include "session/watched_replay.h"

namespace session {
namespace {

// How `body` ended: through endProgram or by returning, through a failure, or, in a replay,
// at the end of its recording or where it went another way.
Ending endingOf(const std::function<void()>& body, bool replaying, const std::string& replayName) {
    // ProgramEnd and a plain return mean a quit only when the player is at the keys.
    const Ending::Kind over = replaying ? Ending::Kind::replayOver : Ending::Kind::quit;
    try {
        body();
        return ended(over);
    } catch (const platform::ProgramEnd&) {
        return ended(over);
    } catch (const platform::RecordingEnded&) {
        return ended(Ending::Kind::replayOver);
    } catch (...) {
        // Called inside the handler, while the exception is still the current one.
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

bool playsSound(const PlayOrReplay& what) {
    const auto* replay = std::get_if<Replay>(&what);
    // A game played has its sound; a replay has it at speed 1 and loses it from 2 up.
    return replay == nullptr || replay->settings.speed <= 1;
}

void playTheGame(platform::Console& console, std::function<void()> battleDecided) {
    game::Context context{console, {}, std::move(battleDecided)};
    mainCycle(context);
}

Session::Session(Game game) : game_(std::move(game)) {}

Ending Session::run(const BackEnds& backEnds, const PlayOrReplay& what) {
    Ending ending;
    if (const auto* replay = std::get_if<Replay>(&what)) {
        if (backEnds.watcher != nullptr) {
            platform::SilentToneSink silence;
            // A copy, so that the silent sink replaces the sound for this replay only; the sink
            // lives until watchReplay has returned.
            BackEnds watched = backEnds;
            if (!playsSound(what)) {
                watched.sound = &silence;
            }
            ending = watchReplay(*replay, watched, game_);
        } else {
            ending = replayStraight(backEnds, *replay);
        }
    } else {
        const Play& play = std::get<Play>(what);
        ending = playAndRecord(backEnds, play);
        ending.recordingStopped = play.keeper != nullptr && play.keeper->stopped();
    }
    // Taken last, so that notices added while the session ran are among them.
    ending.notices = notices_.lines();
    return ending;
}

Ending Session::playAndRecord(const BackEnds& real, const Play& play) {
    platform::Terminal* terminal = real.terminal;
    platform::TimeOfDaySource* timeOfDay = real.timeOfDay;
    // Declared before the console, which may point into them, so they are destroyed after it; the
    // recorder outlives the two wrappers that refer to it. They stay empty without a keeper, and
    // the console then gets the edition's own back ends.
    std::optional<platform::GameRecorder> recorder;
    std::optional<platform::RecordingTerminal> recordedKeys;
    std::optional<platform::RecordingTimeOfDay> recordedTime;
    if (play.keeper != nullptr) {
        // Done before the recorder is given the keeper, so the notices are in place from the first
        // thing recorded.
        play.keeper->sayStopsIn(notices_, play.recordingName);
        recorder.emplace(*play.keeper, *real.clock, play.header);
        recordedKeys.emplace(*real.terminal, *recorder);
        recordedTime.emplace(*real.timeOfDay, *recorder);
        terminal = &*recordedKeys;
        timeOfDay = &*recordedTime;
    }
    platform::Console console(*terminal, *real.clock, *real.sound, *timeOfDay);
    Ending ending = endingOf([&] { game_(console); }, false, {});
    presentLastPicture(console);
    return ending;
}

Ending Session::replayStraight(const BackEnds& real, const Replay& replay) {
    // The replayer and the console must share this one clock, scaled or not, so that recorded
    // moments and the game's waits run at the same pace.
    platform::Clock* clock = real.clock;
    std::optional<platform::ScaledClock> fastClock;
    if (replay.settings.speed > 1) {
        fastClock.emplace(*real.clock, replay.settings.speed);
        clock = &*fastClock;
    }
    platform::SilentToneSink silence;
    // The same limit as in playsSound; the two must agree, as an edition may not have opened a
    // device for a fast replay.
    platform::ToneSink& sound = replay.settings.speed <= 1 ? *real.sound : silence;
    platform::GameReplayer replayer(replay.recording, *clock);
    platform::ReplayTerminal replayedKeys(*real.terminal, replayer,
                                          replay.settings.ignorePlayersKeys);
    platform::ReplayTimeOfDay replayedTime(replayer);
    platform::Console console(replayedKeys, *clock, sound, replayedTime);

    Ending ending = endingOf([&] { game_(console); }, true, replay.name);
    presentLastPicture(console);
    // A failure keeps its own ending; the summary is for a replay that ran to its end.
    if (ending.kind != Ending::Kind::replayOver) {
        return ending;
    }
    ending.line = replayer.endSummary();
    if (replay.settings.endLineRow) {
        const int row = replay.settings.endLineRow();
        Ending left =
            endingOf([&] { replayedKeys.stopAtEnd(console.screen(), row); }, true, replay.name);
        if (left.kind != Ending::Kind::replayOver) {
            return left;
        }
    }
    return ending;
}

}  // namespace session
