#include "session/watched_replay.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <variant>

#include "battle/turn_stops.h"
#include "platform/base/program_end.h"
#include "platform/screen/text_colours.h"
#include "recording/game_replayer.h"
#include "session/game_starts.h"
#include "session/replay_position.h"
#include "session/replay_seek.h"
#include "session/replay_state_line.h"
#include "session/replay_tones.h"
#include "session/replayed_clock.h"
#include "session/watching.h"
#include "session/watching_clock.h"

namespace session {
namespace {

using platform::Key;
using platform::Nanoseconds;

// The watcher is asked for keys at every wait and once in this many of the game's calls while
// it plays on late or makes its way to a key: often enough to answer at once, seldom enough
// to cost nothing.
constexpr int kCallsBetweenLooks = 8;

// Going back, or on past where the game has been, unwinds the game: these are thrown from the
// game's own calls (a wait for a key, a sleep, a game's start), out through every frame of the
// game, and the game is taken up again from the start of the game kept before the key wanted.
// That holds only because the game's code (game/, battle/, shows/ and the main cycle) never
// catches everything, `catch (...)`, nor catches these: it catches nothing at all, and a
// catch-all there would swallow a rewind and play on from the wrong key (a test reads the
// game's code for any catch). Only the session, around the whole game, catches everything.
//
// Played again up to the wait for key `target` (none: from the start as it goes).
struct PlayAgain {
    int target = 0;
    bool arrivePaused = true;
};
// The watcher leaves.
struct LeaveTheReplay {};

// The replay's keys and screen for the game, taken from the recording under the watcher's
// keys, and where each of its games begins.
class WatchedReplay : public platform::Terminal, public GameStarts {
  public:
    WatchedReplay(const Replay& replay, const BackEnds& backEnds, const Session::Game& game)
        : replay_(replay),
          real_(backEnds),
          game_(game),
          watcher_(*backEnds.watcher),
          keys_(keysIn(replay.recording)),
          clock_(*backEnds.clock, *backEnds.sound, {std::max(replay.settings.speed, 1), 1}),
          seek_(keys_),
          tones_(*backEnds.sound, clock_, seek_),
          stateLine_(watcher_, *backEnds.clock) {}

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

  private:
    void sleepUntil(Nanoseconds deadline) {
        lookNowAndThen();
        for (;;) {
            if (seek_.underWay()) {
                seek_.skipTo(deadline);
                return;
            }
            if (clock_.paused()) {
                stateLine_.showWhatChanged();
                obey(watcher_.keyBefore(Watcher::kNoDeadline));
                continue;
            }
            if (clock_.now() >= deadline) {
                return;
            }
            const Nanoseconds editionDeadline = clock_.editionMomentOf(deadline);
            stateLine_.showWhatChanged();
            if (std::optional<Key> key = watcher_.keyBefore(editionDeadline)) {
                obey(key);
            }
        }
    }

  public:
    // The game's screen, shown unless the replay is on its way to a key.
    void present(const platform::ScreenModel& screen) override {
        kept_ = screen;
        if (!seek_.underWay()) {
            real_.terminal->present(screen);
        }
    }

    Key waitForKey() override {
        taken_.waiting = true;
        if (seek_.arrivesAtTheWaitFor(taken_.here(), battle::waitsWhereATurnBegins(kept_))) {
            arrive();
        }
        lookNowAndThen();
        showState();
        const Key key = replayer_->nextKey();
        taken_.waiting = false;
        ++taken_.given;
        taken_.lastTakenAt = gameClock_.now();
        return key;
    }

    // A game begins at its title: the replay can come back here.
    void gameBegins() override {
        keepGameStart();
        if (seek_.passedTheEndScreensStop(taken_.given)) {
            throw PlayAgain{taken_.given, seek_.arrivesPaused()};
        }
    }

  private:
    Ending playOnce(const PlayAgain& from) {
        real_.sound->stopAt(real_.clock->now());
        const GameStart* start =
            from.target > 0 ? seek_.gameStarts().lastBefore(from.target) : nullptr;
        clock_.restart();
        taken_ = {};
        end_.reset();
        seek_.playAgainTo(from.target, from.arrivePaused, 0);
        // Made while the game's clock reads 0, the replayer counts its keys' moments from there.
        platform::GameReplayer replayer(replay_.recording, gameClock_);
        replayer_ = &replayer;
        platform::ReplayTimeOfDay replayedTime(replayer);
        platform::Console console(*this, gameClock_, tones_, replayedTime);
        if (start != nullptr) {
            console.resume(start->console);
            replayer.resumeAt(start->replayed);
            taken_ = {start->keysTaken, start->lastKeyTaken, false};
            seek_.skipTo(start->gameTime);
            kept_ = start->console.screen;
        }
        console_ = &console;
        // From the title, the state says so at once: key 0, 0:00.
        showState();
        Ending ending = ended(Ending::Kind::replayOver);
        try {
            game_(console);
        } catch (const platform::ProgramEnd&) {
        } catch (const platform::RecordingEnded&) {
        } catch (const LeaveTheReplay&) {
            ending.line = platform::endOfRecordingSummary(taken_.given, taken_.lastTakenAt,
                                                          replay_.recording.cutShortLine);
            // Left where it stood: the state says so, with the keys and time its last words say.
            seek_.finish();
            end_ = TheEnd{taken_.given, taken_.lastTakenAt, ending.line};
            showState();
            stateLine_.showWhatChanged();
            return finish(ending);
        } catch (const PlayAgain&) {
            throw;
        } catch (...) {
            return finish(faultEnding(replay_.name));
        }
        ending.line = replayer.endSummary();
        atTheEnd(replayer);
        return finish(ending);
    }

    // The last picture with the end line, until the watcher goes back or leaves.
    void atTheEnd(const platform::GameReplayer& replayer) {
        seek_.finish();
        end_ = TheEnd{keys_, replayer.lastKeyTime(), replayer.endSummary()};
        platform::ScreenModel shown = kept_;
        if (replay_.settings.endLineRow) {
            shown.writeWholeRow(
                replay_.settings.endLineRow(),
                platform::endOfRecordingLine(replayer.keysReplayed(), replayer.lastKeyTime(),
                                             replayer.cutShortLine()),
                platform::colours::kWhite, platform::colours::kBlack);
        }
        real_.terminal->present(shown);
        for (;;) {
            showState();
            stateLine_.showWhatChanged();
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
        clock_.setPaused(false);
        return ending;
    }

    void showState() {
        if (seek_.underWay()) {
            return;
        }
        // At the end the time is the last key's, as the end line says it.
        stateLine_.update(end_ ? WatchState{clock_.paused(), true, clock_.speed(), end_->key, keys_,
                                            end_->time, end_->summary}
                               : WatchState{clock_.paused(),
                                            false,
                                            clock_.speed(),
                                            taken_.here(),
                                            keys_,
                                            clock_.now(),
                                            {}});
    }

    // The replay has come to the key it was on its way to: the time of the game goes on from
    // there, or stands there for a step.
    void arrive() {
        const Nanoseconds arrivedAt = seek_.time();
        seek_.finish();
        clock_.goOnFrom(arrivedAt);
        if (seek_.arrivesPaused()) {
            clock_.setPaused(true);
        }
        real_.terminal->present(kept_);
    }

    void seekForwardTo(int target, int from, bool arrivePaused) {
        if (!seek_.underWay()) {
            real_.sound->stopAt(real_.clock->now());
        }
        seek_.forwardTo(target, from, arrivePaused, clock_.now());
    }

    void keepGameStart() {
        if (seek_.gameStarts().wanted(taken_.given)) {
            seek_.gameStarts().keep({taken_.given, taken_.lastTakenAt, gameClock_.now(),
                                     replayer_->position(), console_->snapshot()});
        }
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

    void obey(const std::optional<Key>& first);
    void goTo(int key, bool arrivePaused);

    const Replay& replay_;
    BackEnds real_;
    const Session::Game& game_;
    Watcher& watcher_;
    int keys_;
    WatchingClock clock_;
    ReplaySeek seek_;
    ReplayTones tones_;
    ReplayStateLine stateLine_;
    ReplayedClock gameClock_{clock_, seek_, *real_.clock,
                             [this](Nanoseconds deadline) { sleepUntil(deadline); }};

    platform::GameReplayer* replayer_ = nullptr;
    platform::Console* console_ = nullptr;
    platform::ScreenModel kept_;
    KeysTaken taken_;
    std::optional<TheEnd> end_;
    int callsSinceLook_ = 0;
};

// Acts on the watcher's key and on every other one pressed by now, in order: pauses and speeds
// at once, leaving at once; of the steps and jumps, each goes on from where the one before it
// was going, and only where the last one leads is gone to.
void WatchedReplay::obey(const std::optional<Key>& first) {
    if (!first) {
        if (clock_.paused()) {
            // A watcher with nothing more to press leaves a paused replay.
            throw LeaveTheReplay();
        }
        return;
    }
    const int here = end_ ? keys_ + 1 : taken_.here();
    int wanted = 0;  // none yet: every key wanted is 1 or more
    bool wantedPaused = clock_.paused();
    bool changed = false;
    for (std::optional<Key> key = first; key; key = watcher_.keyNow()) {
        const int from = wanted > 0 ? wanted : seek_.keyGoneTo(here);
        switch (watchCommandOf(*key)) {
            case WatchCommand::none:
                break;
            case WatchCommand::pauseOrPlay:
                clock_.setPaused(!clock_.paused());
                wantedPaused = clock_.paused();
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
                if (seek_.forTheNextStops()) {
                    seek_.oneStopFurther();  // one stop further than the seek under way
                } else if (const std::optional<int> stop = seek_.knownStopAfter(from)) {
                    wanted = *stop;
                } else {
                    seekForwardTo(ReplaySeek::kNextStop, from, clock_.paused());
                    wanted = 0;
                }
                break;
            case WatchCommand::previousTurn:
                wanted = seek_.stopBefore(from);
                // From the end a jump back holds there, as a step back does.
                wantedPaused = wantedPaused || end_.has_value();
                break;
            case WatchCommand::faster:
                clock_.changeSpeed(fasterSpeed(clock_.speed()));
                changed = true;
                break;
            case WatchCommand::slower:
                clock_.changeSpeed(slowerSpeed(clock_.speed()));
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

void WatchedReplay::goTo(int key, bool arrivePaused) {
    if (end_ && key > keys_) {
        return;  // the end is where the replay stands
    }
    const int position = taken_.here();
    if (!end_ && key > position) {
        seekForwardTo(key, position, arrivePaused);
        return;
    }
    if (!end_ && key == position && taken_.waiting && !seek_.underWay()) {
        // Already there.
        if (arrivePaused) {
            clock_.setPaused(true);
        }
        showState();
        return;
    }
    throw PlayAgain{key, arrivePaused};
}

}  // namespace

Ending watchReplay(const Replay& replay, const BackEnds& backEnds, const Session::Game& game) {
    WatchedReplay watched(replay, backEnds, game);
    return watched.run();
}

}  // namespace session
