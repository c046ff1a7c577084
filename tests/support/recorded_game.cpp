/*
 * Plays whole games in virtual time and notes what the game showed, sounded and held at each key
 * wait. Recording takes keys from a Player and passes keys and time of day through the recorder;
 * replaying takes both from the recording instead. Either way the same noting layer sits directly
 * under the console and the same function runs the main cycle, so the two results can be compared
 * wait by wait. Keys running out ends a game by an exception, which is an ordinary end here.
 */
#include "support/recorded_game.h"

#include <deque>
#include <optional>

#include "game/game_state.h"
#include "platform/base/program_end.h"
#include "platform/console/console.h"
#include "platform/testing/screen_text.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/testing/tone_log.h"
#include "platform/testing/virtual_clock.h"
#include "platform/testing/virtual_time_of_day.h"
#include "recording/game_replayer.h"
#include "session/main_cycle.h"

namespace testsupport {
namespace {

// These must match the game's own wording: wholeGameThenQuit answers a prompt it does not
// recognise with a space.
const std::string kNamePrompt = "What is your bean's name? ";
const std::string kColourPrompt = "What colour is your bean? ";

using platform::testing::ScriptExhausted;

// Between the game and its terminal: notes the game's state at each wait for a key.
class KeyWaitNotes : public platform::Terminal {
  public:
    // Keeps references only, so all four arguments must outlive it.
    KeyWaitNotes(platform::Terminal& terminal, platform::Clock& clock,
                 const platform::testing::ToneLog& toneLog, PlayedGame& game)
        : terminal_(terminal), clock_(clock), toneLog_(toneLog), game_(game) {}

    // The state the game keeps, once the game has been given it.
    void followState(const game::GameState& state) { state_ = &state; }

    void present(const platform::ScreenModel& screen) override {
        // A screen presented again unchanged is passed on but not counted: after another picture,
        // A, A, B, A makes three frames.
        if (!(screen == shown_)) {
            ++framesShown_;
            frames_.addFrame(screen);
        }
        shown_ = screen;
        terminal_.present(screen);
    }
    platform::Key waitForKey() override {
        // Noted before the key is asked for, because that call throws when the keys have run out
        // and the last wait would be lost. followState must have been called by now, as the state
        // is copied through its pointer.
        game_.waits.push_back(
            {shown_, toneLog_.tones().size(), clock_.now(), *state_, framesShown_, frames_});
        // Starts the count and digest afresh for the next wait. The last screen is kept, so the
        // next one presented is still compared with it.
        framesShown_ = 0;
        frames_ = Digest();
        return terminal_.waitForKey();
    }

  private:
    platform::Terminal& terminal_;
    platform::Clock& clock_;
    const platform::testing::ToneLog& toneLog_;
    PlayedGame& game_;
    const game::GameState* state_ = nullptr;
    platform::ScreenModel shown_;
    int framesShown_ = 0;
    Digest frames_;
};

// Until the game ends, or its keys run out (the player stops, or the recording ends).
void playUntilItStops(platform::Console& console, KeyWaitNotes& notes, PlayedGame& game) {
    game::Context context{console, {}};
    // The notes point into this local context, so they must not be asked for another key after
    // this function returns.
    notes.followState(context.state);
    try {
        session::mainCycle(context);
    } catch (const platform::ProgramEnd&) {
        game.endedByTheGame = true;
    } catch (const ScriptExhausted&) {
    } catch (const platform::RecordingEnded&) {
    }
    // Taken after the game has stopped, so it includes what changed since the last wait.
    game.finalScreen = console.screen();
}

}  // namespace

// Joins the lines as they were written, adding no separator.
std::string RecordingText::text() const {
    std::string all;
    for (const std::string& line : lines_) {
        all += line;
    }
    return all;
}

// "Bob" gives four keys, B, o, b and Enter, and an empty line still gives one.
std::vector<platform::Key> typed(std::string_view line) {
    std::vector<platform::Key> keys;
    for (const char c : line) {
        keys.emplace_back(1, c);
    }
    keys.push_back(platform::kEnterKey);
    return keys;
}

Player pressing(const std::vector<platform::Key>& keys) {
    // The position lives in the closure, so a copied Player carries on from its own place, apart
    // from the original.
    return [keys, pressed = std::size_t{0}](
               const platform::ScreenModel&) mutable -> std::optional<platform::Key> {
        if (pressed == keys.size()) {
            return std::nullopt;
        }
        return keys[pressed++];
    };
}

Player wholeGameThenQuit(const std::string& name, const std::string& colour) {
    return [=, queued = std::deque<platform::Key>(),
            games = 0](const platform::ScreenModel& shown) mutable -> std::optional<platform::Key> {
        // The screen is looked at only when no typed keys are left, since the first letter ends
        // the prompt's standing alone. The first name prompt queues the name, the colour prompt
        // the colour, and the second name prompt QUIT.
        if (queued.empty()) {
            if (platform::testing::promptStandsAlone(shown, kNamePrompt)) {
                const std::vector<platform::Key> line = typed(games++ == 0 ? name : "QUIT");
                queued.assign(line.begin(), line.end());
            } else if (platform::testing::promptStandsAlone(shown, kColourPrompt)) {
                const std::vector<platform::Key> line = typed(colour);
                queued.assign(line.begin(), line.end());
            } else {
                return " ";
            }
        }
        // Never empty here: whatever was queued above ends with at least Enter.
        platform::Key key = queued.front();
        queued.pop_front();
        return key;
    };
}

PlayedGame recordGame(double startSecondsSinceMidnight, Player player,
                      platform::Nanoseconds thinkingTime, RecordingText& recording) {
    PlayedGame game;
    platform::testing::VirtualClock clock;
    platform::testing::VirtualTimeOfDay wallClock(clock, startSecondsSinceMidnight);
    platform::testing::ScriptedTerminal keyboard;
    platform::testing::ToneLog toneLog;
    keyboard.setPlayer([&](const platform::ScreenModel& shown) -> std::optional<platform::Key> {
        // Time passes before the key is chosen, so a wait noted at time t gets its key at t plus
        // the thinking time.
        clock.advance(thinkingTime);
        return player(shown);
    });
    platform::GameRecorder recorder(recording, clock, {"1.0.0", 80, 25});
    platform::RecordingTerminal recordedKeys(keyboard, recorder);
    platform::RecordingTimeOfDay recordedTime(wallClock, recorder);
    // Wraps the recording terminal from outside, so a wait is noted before the recorder sees it.
    // The objects are declared from the inside out, and each is destroyed before the ones it
    // refers to.
    KeyWaitNotes notes(recordedKeys, clock, toneLog, game);
    platform::Console console(notes, clock, toneLog, recordedTime);
    playUntilItStops(console, notes, game);
    game.tones = toneLog.tones();
    return game;
}

PlayedGame replayGame(const platform::Recording& recording) {
    PlayedGame game;
    platform::testing::VirtualClock clock;
    // Needs no player: the keys come from the recording.
    platform::testing::ScriptedTerminal display;
    platform::testing::ToneLog toneLog;
    platform::GameReplayer replayer(recording, clock);
    platform::ReplayTerminal replayedKeys(display, replayer);
    platform::ReplayTimeOfDay replayedTime(replayer);
    KeyWaitNotes notes(replayedKeys, clock, toneLog, game);
    platform::Console console(notes, clock, toneLog, replayedTime);
    playUntilItStops(console, notes, game);
    game.tones = toneLog.tones();
    return game;
}

platform::Recording gamesRecorded(int games) {
    const Player player =
        [inner = wholeGameThenQuit("Bob", "green"), titles = 0,
         games](const platform::ScreenModel& shown) mutable -> std::optional<platform::Key> {
        // Each title but the last is a game like the first: Bob again, until the QUIT.
        if (platform::testing::promptStandsAlone(shown, kNamePrompt) && ++titles <= games) {
            inner = wholeGameThenQuit("Bob", "green");
        }
        return inner(shown);
    };
    RecordingText text;
    // Starts at nine in the morning, with 0.3 seconds of thinking before each key. Only the
    // recorded text is used, not the game's notes.
    recordGame(9 * 3600.0, player, 300'000'000, text);
    return platform::parseRecording(text.text());
}

}  // namespace testsupport
