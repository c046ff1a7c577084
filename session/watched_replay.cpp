#include "session/watched_replay.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <variant>

#include "platform/base/program_end.h"
#include "platform/recording/game_replayer.h"
#include "platform/screen/text_colours.h"
#include "session/watching.h"

namespace session {
namespace {

using platform::Key;
using platform::Nanoseconds;

// A key after which the game worked this long before it asked for the next one (a turn's
// scenes, a show) begins a turn, for ] and [.
constexpr Nanoseconds kTurnScenes = platform::kNanosecondsPerSecond;
constexpr int kNextTurn = -1;

// Thrown out of the game to play it again from its start, up to the wait for key `target`
// (none: played from the start as it goes).
struct PlayAgain {
    int target = 0;
    bool arrivePaused = true;
};
// Thrown out of the game when the watcher leaves.
struct LeaveTheReplay {};

class WatchedReplay : public platform::Clock, public platform::ToneSink, public platform::Terminal {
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
          speed_{std::max(settings.speed, 1), 1} {
        for (const platform::RecordedEvent& event : recording.events) {
            keys_ += std::holds_alternative<platform::RecordedKey>(event.what) ? 1 : 0;
        }
    }

    Ending run() {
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
        for (;;) {
            if (seeking_) {
                gameNow_ = std::max(gameNow_, deadline);
                return;
            }
            if (paused_) {
                obey(watcher_.keyBefore(Watcher::kNoDeadline));
                continue;
            }
            if (now() >= deadline) {
                return;
            }
            const Nanoseconds baseDeadline =
                anchorBase_ +
                ((deadline - anchorGame_) * speed_.parts + speed_.times - 1) / speed_.times;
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
        if (asking > 1 && now() - lastKeyTaken_ >= kTurnScenes) {
            turnStarts_.insert(asking);
        }
        if (seeking_ && (asking == seekTarget_ || (seekTarget_ == kNextTurn && asking > seekFrom_ &&
                                                   turnStarts_.contains(asking)))) {
            arrive();
        }
        inKeyWait_ = true;
        showState();
        const Key key = replayer_->nextKey();
        inKeyWait_ = false;
        ++keysGiven_;
        lastKeyTaken_ = now();
        return key;
    }

  private:
    bool heard() const { return !seeking_ && speed_.isRealTime() && wantsSound_; }

    Ending playOnce(const PlayAgain& from) {
        real_.sound->stopAt(real_.clock->now());
        keysGiven_ = 0;
        lastKeyTaken_ = 0;
        inKeyWait_ = false;
        ended_ = false;
        gameNow_ = 0;
        anchorGame_ = 0;
        anchorBase_ = real_.clock->now();
        if (from.target > 0) {
            seeking_ = true;
            seekTarget_ = from.target;
            seekFrom_ = 0;
            arrivePaused_ = from.arrivePaused;
        } else {
            seeking_ = false;
            setPaused(false);
        }
        platform::GameReplayer replayer(recording_, *this);
        replayer_ = &replayer;
        platform::ReplayTimeOfDay replayedTime(replayer);
        platform::Console console(*this, *this, *this, replayedTime);
        Ending ending = ended(Ending::Kind::replayOver);
        try {
            play_(console);
        } catch (const platform::ProgramEnd&) {
        } catch (const platform::RecordingEnded&) {
        } catch (const LeaveTheReplay&) {
            ending.line =
                platform::endOfRecordingSummary(keysGiven_, lastKeyTaken_, recording_.cutShortLine);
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
        showState();
        const std::optional<Key> key = watcher_.keyBefore(Watcher::kNoDeadline);
        switch (key ? watchCommandOf(*key) : WatchCommand::leave) {
            case WatchCommand::stepBack:
                throw PlayAgain{keys_, true};
            case WatchCommand::goToKey:
                if (keyWantedBy(*key) <= keys_) {
                    throw PlayAgain{std::max(keyWantedBy(*key), 1), true};
                }
                return atTheEnd(replayer);
            case WatchCommand::previousTurn:
                throw PlayAgain{turnBefore(keys_ + 1), true};
            case WatchCommand::restart:
                throw PlayAgain{0, false};
            default:
                return;
        }
    }

    Ending finish(Ending ending) {
        setPaused(false);
        return ending;
    }

    int keyShown() const { return ended_ ? keys_ : inKeyWait_ ? keysGiven_ + 1 : keysGiven_; }

    void showState() {
        if (seeking_) {
            return;
        }
        watcher_.showState(
            {paused_, ended_, speed_, keyShown(), keys_, now(), ended_ ? summary_ : std::string()});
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

    void seekForwardTo(int target, bool arrivePaused) {
        real_.sound->stopAt(real_.clock->now());
        gameNow_ = now();
        seeking_ = true;
        seekTarget_ = target;
        seekFrom_ = inKeyWait_ ? keysGiven_ + 1 : keysGiven_;
        arrivePaused_ = arrivePaused;
    }

    // The start of the last turn before the wait for key `key`, or the first key.
    int turnBefore(int key) const {
        const auto after = turnStarts_.lower_bound(key);
        return after == turnStarts_.begin() ? 1 : *std::prev(after);
    }

    void changeSpeed(const ReplaySpeed& speed) {
        if (speed == speed_) {
            return;
        }
        if (speed_.isRealTime()) {
            real_.sound->stopAt(real_.clock->now());
        }
        if (!paused_) {
            anchorGame_ = now();
            anchorBase_ = real_.clock->now();
        }
        speed_ = speed;
    }

    void obey(const std::optional<Key>& key) {
        if (!key) {
            if (paused_) {
                // A watcher with nothing more to press leaves a paused replay.
                throw LeaveTheReplay();
            }
            return;
        }
        const int here = inKeyWait_ ? keysGiven_ + 1 : keysGiven_;
        switch (watchCommandOf(*key)) {
            case WatchCommand::none:
                return;
            case WatchCommand::pauseOrPlay:
                setPaused(!paused_);
                break;
            case WatchCommand::stepForward:
                seekForwardTo(here + 1, true);
                return;
            case WatchCommand::stepBack:
                throw PlayAgain{here <= 1 ? 1 : here - 1, true};
            case WatchCommand::nextTurn:
                seekForwardTo(kNextTurn, paused_);
                return;
            case WatchCommand::previousTurn:
                throw PlayAgain{turnBefore(here), paused_};
            case WatchCommand::faster:
                changeSpeed(fasterSpeed(speed_));
                break;
            case WatchCommand::slower:
                changeSpeed(slowerSpeed(speed_));
                break;
            case WatchCommand::restart:
                throw PlayAgain{0, false};
            case WatchCommand::leave:
                throw LeaveTheReplay();
            case WatchCommand::goToKey: {
                const int wanted = std::clamp(keyWantedBy(*key), 1, keys_ + 1);
                if (wanted > here) {
                    seekForwardTo(wanted, true);
                    return;
                }
                throw PlayAgain{wanted, true};
            }
        }
        showState();
    }

    const platform::Recording& recording_;
    const std::string& name_;
    const ReplaySettings& settings_;
    BackEnds real_;
    const std::function<void(platform::Console&)>& play_;
    Watcher& watcher_;
    ReplaySpeed speed_;
    bool wantsSound_ = true;
    int keys_ = 0;

    platform::GameReplayer* replayer_ = nullptr;
    platform::ScreenModel kept_;
    int keysGiven_ = 0;
    Nanoseconds lastKeyTaken_ = 0;
    bool inKeyWait_ = false;
    bool ended_ = false;
    std::string summary_;
    std::set<int> turnStarts_;

    bool paused_ = false;
    Nanoseconds pausedAt_ = 0;
    bool seeking_ = false;
    int seekTarget_ = 0;
    int seekFrom_ = 0;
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
    Ending ending = replay.run();
    return ending;
}

}  // namespace session
