#include "session/watched_replay.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <variant>
#include <vector>

#include "battle/turn_stops.h"
#include "platform/base/program_end.h"
#include "platform/screen/text_colours.h"
#include "recording/game_replayer.h"
#include "session/game_starts.h"
#include "session/kept_game_starts.h"
#include "session/replay_stops.h"
#include "session/watching.h"

namespace session {
namespace {

using platform::Key;
using platform::Nanoseconds;

// The state line is drawn at most this often while the replay plays on.
constexpr Nanoseconds kStateInterval = 50'000'000;
// A seek for the next stop, wherever it is.
constexpr int kNextStop = -1;
// The watcher is asked for keys at every wait and once in this many of the game's calls while
// it plays on late or makes its way to a key: often enough to answer at once, seldom enough
// to cost nothing.
constexpr int kCallsBetweenLooks = 8;

// Thrown out of the game to play it again up to the wait for key `target` (none: played from
// the start as it goes), from the last game start before it.
struct PlayAgain {
    int target = 0;
    bool arrivePaused = true;
};
// Thrown out of the game when the watcher leaves.
struct LeaveTheReplay {};

int keysIn(const platform::Recording& recording) {
    int keys = 0;
    for (const platform::RecordedEvent& event : recording.events) {
        keys += std::holds_alternative<platform::RecordedKey>(event.what) ? 1 : 0;
    }
    return keys;
}

class WatchedReplay : public platform::Clock,
                      public platform::ToneSink,
                      public platform::Terminal,
                      public GameStarts {
  public:
    WatchedReplay(const platform::Recording& recording, const std::string& name,
                  const ReplaySettings& settings, const BackEnds& backEnds,
                  const std::function<void(platform::Console&)>& play)
        : recording_(recording),
          name_(name),
          settings_(settings),
          real_(backEnds),
          play_(play),
          watcher_(*settings.watcher),
          speed_{std::max(settings.speed, 1), 1},
          keys_(keysIn(recording)) {}

    Ending run() {
        ToldOfGameStarts told(*this);
        PlayAgain from{0, false};
        for (;;) {
            try {
                return playOnce(from);
            } catch (const PlayAgain& again) {
                from = again;
            }
        }
    }

    // The game's clock.
    Nanoseconds now() override {
        if (seeking_) {
            return gameNow_;
        }
        if (paused_) {
            return pausedAt_;
        }
        return anchorGame_ + (real_.clock->now() - anchorBase_) * speed_.times / speed_.parts;
    }

    void sleepUntil(Nanoseconds deadline) override {
        lookNowAndThen();
        for (;;) {
            if (seeking_) {
                gameNow_ = std::max(gameNow_, deadline);
                return;
            }
            if (paused_) {
                flushState();
                obey(watcher_.keyBefore(Watcher::kNoDeadline));
                continue;
            }
            if (now() >= deadline) {
                return;
            }
            const Nanoseconds baseDeadline =
                anchorBase_ +
                ((deadline - anchorGame_) * speed_.parts + speed_.times - 1) / speed_.times;
            flushState();
            if (std::optional<Key> key = watcher_.keyBefore(baseDeadline)) {
                obey(key);
            }
        }
    }
    void hold() override { real_.clock->hold(); }
    void release() override { real_.clock->release(); }

    // The game's tones, heard only at the pace they were played at.
    void play(const platform::ScheduledTone& tone) override {
        if (heard()) {
            platform::ScheduledTone moved = tone;
            moved.start += anchorBase_ - anchorGame_;
            real_.sound->play(moved);
        }
    }
    void stopAt(Nanoseconds moment) override {
        if (heard()) {
            real_.sound->stopAt(moment + anchorBase_ - anchorGame_);
        }
    }
    void pause() override { real_.sound->pause(); }
    void resume() override { real_.sound->resume(); }

    // The game's screen, shown unless the replay is on its way to a key.
    void present(const platform::ScreenModel& screen) override {
        kept_ = screen;
        if (!seeking_) {
            real_.terminal->present(screen);
        }
    }

    Key waitForKey() override {
        const int asking = keysGiven_ + 1;
        const bool stop =
            firstWaitOfGame_ || battle::waitsWhereATurnBegins(kept_) || stops_.at(asking);
        firstWaitOfGame_ = false;
        if (stop) {
            stops_.note(asking);
        }
        if (seeking_ && seekTarget_ == kNextStop && asking > seekFrom_ && stop) {
            passAStop(asking);
        } else if (seeking_ && asking == seekTarget_) {
            arrive();
        }
        inKeyWait_ = true;
        lookNowAndThen();
        showState();
        const Key key = replayer_->nextKey();
        inKeyWait_ = false;
        ++keysGiven_;
        lastKeyTaken_ = now();
        return key;
    }

    // A game begins at its title: the replay can come back here, and the key before it, on
    // which the last game's end screen followed, is a stop.
    void gameBegins() override {
        firstWaitOfGame_ = true;
        const int lastKey = keysGiven_;
        const bool newStop = lastKey > 0 && stops_.note(lastKey);
        keepGameStart();
        if (newStop && seeking_ && seekTarget_ == kNextStop && lastKey > seekFrom_ &&
            stopsLeft_ == 1) {
            // The end screen's stop is known only once the game after it begins.
            throw PlayAgain{lastKey, arrivePaused_};
        }
        if (newStop && seeking_ && seekTarget_ == kNextStop && lastKey > seekFrom_) {
            passAStop(lastKey);
        }
    }

  private:
    bool heard() const { return !seeking_ && speed_.isRealTime(); }
    int keyHere() const { return inKeyWait_ ? keysGiven_ + 1 : keysGiven_; }

    Ending playOnce(const PlayAgain& from) {
        real_.sound->stopAt(real_.clock->now());
        const GameStart* start = from.target > 0 ? gameStarts_.lastBefore(from.target) : nullptr;
        setPaused(false);
        keysGiven_ = 0;
        lastKeyTaken_ = 0;
        inKeyWait_ = false;
        ended_ = false;
        firstWaitOfGame_ = false;
        gameNow_ = 0;
        anchorGame_ = 0;
        anchorBase_ = real_.clock->now();
        seeking_ = from.target > 0;
        seekTarget_ = from.target;
        seekFrom_ = 0;
        arrivePaused_ = from.arrivePaused;
        // Made while the game's clock reads 0, the replayer counts its keys' moments from there.
        platform::GameReplayer replayer(recording_, *this);
        replayer_ = &replayer;
        platform::ReplayTimeOfDay replayedTime(replayer);
        platform::Console console(*this, *this, *this, replayedTime);
        if (start != nullptr) {
            console.resume(start->console);
            replayer.resumeAt(start->replayed);
            keysGiven_ = start->keysTaken;
            lastKeyTaken_ = start->lastKeyTaken;
            gameNow_ = start->gameTime;
            kept_ = start->console.screen;
        }
        console_ = &console;
        // From the title, the state says so at once: key 0, 0:00.
        showState();
        Ending ending = ended(Ending::Kind::replayOver);
        try {
            play_(console);
        } catch (const platform::ProgramEnd&) {
        } catch (const platform::RecordingEnded&) {
        } catch (const LeaveTheReplay&) {
            ending.line =
                platform::endOfRecordingSummary(keysGiven_, lastKeyTaken_, recording_.cutShortLine);
            // Left where it stood: the state says so, with the keys and time its last words say.
            seeking_ = false;
            ended_ = true;
            endKey_ = keysGiven_;
            endTime_ = lastKeyTaken_;
            summary_ = ending.line;
            showState();
            flushState();
            return finish(ending);
        } catch (const PlayAgain&) {
            throw;
        } catch (...) {
            return finish(faultEnding(name_));
        }
        ending.line = replayer.endSummary();
        atTheEnd(replayer);
        return finish(ending);
    }

    // The last picture with the end line, until the watcher goes back or leaves.
    void atTheEnd(const platform::GameReplayer& replayer) {
        seeking_ = false;
        ended_ = true;
        platform::ScreenModel shown = kept_;
        if (settings_.endLineRow) {
            shown.writeWholeRow(
                settings_.endLineRow(),
                platform::endOfRecordingLine(replayer.keysReplayed(), replayer.lastKeyTime(),
                                             replayer.cutShortLine()),
                platform::colours::kWhite, platform::colours::kBlack);
        }
        real_.terminal->present(shown);
        summary_ = replayer.endSummary();
        endKey_ = keys_;
        endTime_ = replayer.lastKeyTime();
        for (;;) {
            showState();
            flushState();
            const std::optional<Key> key = watcher_.keyBefore(Watcher::kNoDeadline);
            if (!key) {
                return;
            }
            switch (watchCommandOf(*key)) {
                case WatchCommand::stepBack:
                case WatchCommand::goToKey:
                case WatchCommand::previousTurn:
                case WatchCommand::restart:
                    obey(key);
                    break;
                default:
                    return;
            }
        }
    }

    Ending finish(Ending ending) {
        setPaused(false);
        return ending;
    }

    // The state as it changes, shown at once when the replay pauses, plays on, ends or changes
    // speed, and otherwise at most once in kStateInterval of the edition's time: a replay that
    // takes thousands of keys a second would spend its time and its terminal's on the line.
    // What is left to show is shown before the watcher is waited for.
    void showState() {
        if (seeking_) {
            return;
        }
        // At the end the time is the last key's, as the end line says it.
        pendingState_ = {paused_,
                         ended_,
                         speed_,
                         ended_ ? endKey_ : keyHere(),
                         keys_,
                         ended_ ? endTime_ : now(),
                         ended_ ? summary_ : std::string()};
        statePending_ = true;
        if (pendingState_.paused != shownState_.paused ||
            pendingState_.ended != shownState_.ended ||
            !(pendingState_.speed == shownState_.speed) ||
            real_.clock->now() - stateShownAt_ >= kStateInterval) {
            flushState();
        }
    }
    void flushState() {
        if (!statePending_) {
            return;
        }
        statePending_ = false;
        shownState_ = pendingState_;
        stateShownAt_ = real_.clock->now();
        watcher_.showState(shownState_);
    }

    // Pausing holds the edition's clock and its sound, as a suspended game's are held.
    void setPaused(bool paused) {
        if (paused == paused_) {
            return;
        }
        if (paused) {
            pausedAt_ = now();
            paused_ = true;
            real_.clock->hold();
            real_.sound->pause();
        } else {
            real_.clock->release();
            real_.sound->resume();
            anchorGame_ = pausedAt_;
            anchorBase_ = real_.clock->now();
            paused_ = false;
        }
    }

    // The replay has come to the key it was on its way to: the time of the game goes on from
    // there, or stands there for a step.
    void arrive() {
        seeking_ = false;
        anchorGame_ = gameNow_;
        anchorBase_ = real_.clock->now();
        if (paused_) {
            pausedAt_ = gameNow_;
        } else if (arrivePaused_) {
            setPaused(true);
        }
        real_.terminal->present(kept_);
    }

    // A seek for the next stops has come to one: there, or on to the next if more were asked.
    void passAStop(int key) {
        if (--stopsLeft_ > 0) {
            seekFrom_ = key;
            return;
        }
        arrive();
    }

    void seekForwardTo(int target, int from, bool arrivePaused) {
        if (!seeking_) {
            real_.sound->stopAt(real_.clock->now());
            gameNow_ = now();
            seeking_ = true;
        }
        seekTarget_ = target;
        seekFrom_ = from;
        arrivePaused_ = arrivePaused;
    }

    void keepGameStart() {
        if (gameStarts_.wanted(keysGiven_)) {
            gameStarts_.keep(
                {keysGiven_, lastKeyTaken_, now(), replayer_->position(), console_->snapshot()});
        }
    }

    void changeSpeed(const ReplaySpeed& speed) {
        if (speed == speed_) {
            return;
        }
        if (speed_.isRealTime()) {
            real_.sound->stopAt(real_.clock->now());
        }
        if (!paused_ && !seeking_) {
            anchorGame_ = now();
            anchorBase_ = real_.clock->now();
        }
        speed_ = speed;
    }

    // What the watcher pressed meanwhile, looked at once in a few calls while the game runs on
    // without waiting for its clock, or makes its way to a key.
    void lookNowAndThen() {
        if (++callsSinceLook_ < kCallsBetweenLooks) {
            return;
        }
        callsSinceLook_ = 0;
        if (std::optional<Key> key = watcher_.keyNow()) {
            obey(key);
        }
    }

    // Acts on the watcher's key and on every other one pressed by now, in order: pauses and
    // speeds at once, leaving at once; of the steps and jumps, each goes on from where the one
    // before it was going, and only where the last one leads is gone to.
    void obey(const std::optional<Key>& first) {
        if (!first) {
            if (paused_) {
                // A watcher with nothing more to press leaves a paused replay.
                throw LeaveTheReplay();
            }
            return;
        }
        const int here = ended_ ? keys_ + 1 : keyHere();
        int wanted = 0;  // none yet: every key wanted is 1 or more
        bool wantedPaused = paused_;
        bool changed = false;
        for (std::optional<Key> key = first; key; key = watcher_.keyNow()) {
            const int from =
                wanted > 0 ? wanted
                           : (seeking_ && seekTarget_ != kNextStop && seekTarget_ > 0 ? seekTarget_
                                                                                      : here);
            switch (watchCommandOf(*key)) {
                case WatchCommand::none:
                    break;
                case WatchCommand::pauseOrPlay:
                    setPaused(!paused_);
                    wantedPaused = paused_;
                    changed = true;
                    break;
                case WatchCommand::stepForward:
                    wanted = std::min(from + 1, keys_ + 1);
                    wantedPaused = true;
                    break;
                case WatchCommand::stepBack:
                    wanted = std::max(from - 1, 1);
                    wantedPaused = true;
                    break;
                case WatchCommand::nextTurn:
                    if (seeking_ && seekTarget_ == kNextStop) {
                        ++stopsLeft_;  // one stop further than the seek already under way
                    } else if (const std::optional<int> stop = stops_.knownAfter(from)) {
                        wanted = *stop;
                    } else {
                        seekForwardTo(kNextStop, from, paused_);
                        stopsLeft_ = 1;
                        wanted = 0;
                    }
                    break;
                case WatchCommand::previousTurn:
                    wanted = stops_.before(from);
                    // From the end a jump back holds there, as a step back does.
                    wantedPaused = wantedPaused || ended_;
                    break;
                case WatchCommand::faster:
                    changeSpeed(fasterSpeed(speed_));
                    changed = true;
                    break;
                case WatchCommand::slower:
                    changeSpeed(slowerSpeed(speed_));
                    changed = true;
                    break;
                case WatchCommand::restart:
                    throw PlayAgain{0, false};
                case WatchCommand::leave:
                    throw LeaveTheReplay();
                case WatchCommand::goToKey:
                    wanted = std::clamp(keyWantedBy(*key), 1, keys_ + 1);
                    wantedPaused = true;
                    break;
            }
        }
        if (wanted > 0) {
            goTo(wanted, wantedPaused);
            return;
        }
        if (changed) {
            showState();
        }
    }

    void goTo(int key, bool arrivePaused) {
        if (ended_ && key > keys_) {
            return;  // the end is where the replay stands
        }
        const int position = keyHere();
        if (!ended_ && key > position) {
            seekForwardTo(key, position, arrivePaused);
            return;
        }
        if (!ended_ && key == position && inKeyWait_ && !seeking_) {
            // Already there.
            if (arrivePaused) {
                setPaused(true);
            }
            showState();
            return;
        }
        throw PlayAgain{key, arrivePaused};
    }

    const platform::Recording& recording_;
    const std::string& name_;
    const ReplaySettings& settings_;
    BackEnds real_;
    const std::function<void(platform::Console&)>& play_;
    Watcher& watcher_;
    ReplaySpeed speed_;
    int keys_;

    platform::GameReplayer* replayer_ = nullptr;
    platform::Console* console_ = nullptr;
    platform::ScreenModel kept_;
    int keysGiven_ = 0;
    Nanoseconds lastKeyTaken_ = 0;
    bool inKeyWait_ = false;
    bool ended_ = false;
    std::string summary_;
    int endKey_ = 0;
    Nanoseconds endTime_ = 0;
    WatchState pendingState_;
    WatchState shownState_;
    bool statePending_ = false;
    Nanoseconds stateShownAt_ = 0;
    int callsSinceLook_ = 0;

    ReplayStops stops_{keys_};
    bool firstWaitOfGame_ = false;
    KeptGameStarts gameStarts_;

    bool paused_ = false;
    Nanoseconds pausedAt_ = 0;
    bool seeking_ = false;
    int seekTarget_ = 0;
    int seekFrom_ = 0;
    int stopsLeft_ = 0;  // of a seek for the next stops
    bool arrivePaused_ = true;
    Nanoseconds gameNow_ = 0;
    Nanoseconds anchorGame_ = 0;
    Nanoseconds anchorBase_ = 0;
};

}  // namespace

Ending watchReplay(const platform::Recording& recording, const std::string& name,
                   const ReplaySettings& settings, const BackEnds& backEnds,
                   const std::function<void(platform::Console&)>& play) {
    WatchedReplay replay(recording, name, settings, backEnds, play);
    return replay.run();
}

}  // namespace session
