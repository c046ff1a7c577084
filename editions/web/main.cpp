// KAZOOTRON in a browser: the page calls main once the player has pressed a key or clicked on
// its start screen, so the title's tune may sound. Every game played here is recorded in
// memory, for the page's download button; a recording the page has loaded before main is
// replayed instead. The session is the terminal's own; this entry only sets up the page's
// back ends and hands the session's ending to the page.

#include <emscripten.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/printable.h"
#include "platform/keys/typeahead.h"
#include "platform/screen/screen_model.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_keyboard.h"
#include "platform/web/web_page.h"
#include "platform/web/web_terminal.h"
#include "platform/web/web_tone_sink.h"
#include "recording/game_code.h"
#include "recording/recording_format.h"
#include "session/session.h"
#include "session/shared_game.h"
#include "session/watching.h"

namespace {

// What the page's calls share between them: the session, the game recorded so far, the
// line the last load of a recording gave, and the sound that the page's timer flushes while a
// game runs.
EM_JS(void, kazootron_battle_decided, (), { Module.page.battleDecided(); });

struct WebEdition {
    // The game, which tells the page as each battle is decided: from its end screen on there
    // is a game to share.
    session::Session session{[](platform::Console& console) {
        session::playTheGame(console, [] { kazootron_battle_decided(); });
    }};
    session::RecordingInMemory recordingSoFar;
    std::string loadMessage;
    std::string link;                           // the last game link asked for
    std::string codeProblem;                    // why there was none, if there was a game
    std::optional<session::Replay> toReplay;    // the recording loaded to replay, if any
    std::string beanName;                       // its bean
    std::optional<platform::Recording> loaded;  // a copy of it, for its code
    std::string loadedName;                     // its name in messages, fit to show
    std::string tooLongToShare;  // or, for one too long to keep for that, why it is not shared
    platform::web::WebToneSink* liveSound = nullptr;
};

WebEdition edition;

// More records than a game link could ever unfold to: the shortest record's line takes more
// than ten bytes of the text a link may hold.
constexpr std::size_t kLargestSharedEvents = platform::kLargestGameCodeText / 10;

// The replay's state, its speed as the line would say it ("2", "1/4"), which a paused line
// leaves out.
// clang-format off
EM_JS(void, kazootron_watch_state,
      (const char* line, int paused, int ended, int key, int keys, const char* summary,
       int speedTimes, int speedParts), {
    if (Module.page.watchState) {
        Module.page.watchState(UTF8ToString(line), !!paused, !!ended, key, keys,
                               UTF8ToString(summary),
                               speedParts === 1 ? String(speedTimes) : speedTimes + "/" + speedParts);
    }
});
// clang-format on

// The page's own time, which no pause holds, and a turn for the page's main thread: its input,
// its drawing and its scripts, between two of the game's calls.
EM_JS(double, kazootron_wall_milliseconds, (), { return performance.now(); });
// clang-format off
EM_ASYNC_JS(void, kazootron_give_the_page_a_turn, (), {
    await new Promise((resume) => setTimeout(resume, 0));
});
// The watcher's next key, or the page's clock at the deadline (a negative one: none), whichever
// comes first: a paused replay waits here without a single timer.
EM_ASYNC_JS(void, kazootron_wait_for_watching_key, (double deadlineMilliseconds), {
    await Module.page.watchingKeyBefore(deadlineMilliseconds < 0 ? Infinity : deadlineMilliseconds);
});
// clang-format on

EM_JS(void, kazootron_hold_sound, (int held), {
    if (held) {
        Module.page.sound.hold();
    } else {
        Module.page.sound.release();
    }
});

// The page's sound, which a paused replay holds where it is, as a hidden tab holds it.
class HeldPageSound : public platform::ToneSink {
  public:
    explicit HeldPageSound(platform::ToneSink& sound) : sound_(sound) {}
    void play(const platform::ScheduledTone& tone) override { sound_.play(tone); }
    void stopAt(platform::Nanoseconds moment) override { sound_.stopAt(moment); }
    void pause() override { kazootron_hold_sound(1); }
    void resume() override { kazootron_hold_sound(0); }

  private:
    platform::ToneSink& sound_;
};

// The watcher's side of a replay in the page: the keys from the page's keyboard (the watching
// bar's buttons and scrubber type theirs there too), which wake the game as they come while it
// waits, and the state in the watching bar.
class PageWatcher : public session::Watcher {
  public:
    explicit PageWatcher(platform::Clock& clock) : clock_(clock) {}

    std::optional<platform::Key> keyBefore(platform::Nanoseconds deadline) override {
        constexpr double kNanosecondsPerMillisecond = 1e6;
        platform::Typeahead& typeahead = platform::web::pageKeyboard().typeahead();
        while (typeahead.empty()) {
            if (deadline != kNoDeadline && clock_.now() >= deadline) {
                return std::nullopt;
            }
            // A nanosecond on in the page's milliseconds, so that once the page's clock has
            // reached it, this clock, which rounds them down, has reached the deadline too.
            kazootron_wait_for_watching_key(deadline == kNoDeadline
                                                ? -1.0
                                                : static_cast<double>(deadline + 1) /
                                                      kNanosecondsPerMillisecond);
        }
        return typeahead.take();
    }
    // While the replay plays on late or makes its way to a key the game never sleeps: the page
    // is given a turn every so often, so that it answers the watcher's keys and its scripts.
    std::optional<platform::Key> keyNow() override {
        constexpr double kLongestBusyMilliseconds = 25;
        if (const double wall = kazootron_wall_milliseconds();
            wall - lastTurn_ >= kLongestBusyMilliseconds) {
            kazootron_give_the_page_a_turn();
            lastTurn_ = kazootron_wall_milliseconds();
        }
        platform::Typeahead& typeahead = platform::web::pageKeyboard().typeahead();
        return typeahead.empty() ? std::nullopt : std::optional<platform::Key>(typeahead.take());
    }
    void showState(const session::WatchState& state) override {
        kazootron_watch_state(session::watchStateLine(state).c_str(), state.paused, state.ended,
                              state.key, state.keys, state.summary.c_str(), state.speed.times,
                              state.speed.parts);
    }

  private:
    platform::Clock& clock_;
    double lastTurn_ = 0;
};

void showOnThePage(const session::Ending& ending) {
    using Kind = session::Ending::Kind;
    switch (ending.kind) {
        case Kind::quit:
            platform::web::reportEnded();
            break;
        case Kind::replayOver:
            platform::web::reportReplayEnded(ending.line.c_str());
            break;
        case Kind::replayDiverged:
        case Kind::illegalFunctionCall:
        case Kind::failure:
            platform::web::reportFailure(ending.line.c_str());
            break;
    }
}

// Keeps a recording read for main to replay, with its bean's name and a copy for its link; the
// empty text, or the reader's one line if there was none to keep.
const char* replayLoaded(std::optional<platform::Recording> recording, const std::string& name) {
    if (recording) {
        edition.beanName = session::beanNameOf(*recording);
        edition.loadedName = name;
        // Kept for its link only when a link could hold it: a copy of a recording near the
        // largest would double the page's memory for nothing.
        if (recording->events.size() <= kLargestSharedEvents) {
            edition.loaded = *recording;
        } else {
            edition.tooLongToShare = platform::tooLongToShareLine(name);
        }
        edition.toReplay = session::Replay{std::move(*recording), name, {}};
    }
    return edition.loadMessage.c_str();
}

}  // namespace

extern "C" {

// The page's tables: the code page 437 glyphs and the palette, as the terminal has them, the
// layout of a changed cell, and the largest recording the reader takes.
EMSCRIPTEN_KEEPALIVE void kazootronSendTables() {
    platform::web::sendTables({platform::kLargestRecordingBytes});
}

// The page's one-shot timer after a tone: renders what is left once the timeline goes quiet.
EMSCRIPTEN_KEEPALIVE void kazootronFlushSound() {
    if (edition.liveSound) {
        edition.liveSound->flush();
    }
}

// One steady tone through the page's own sound path, into the page's offline rendering, in
// buffers of at most this many samples: for measuring what the page plays, buffer joins and all.
EMSCRIPTEN_KEEPALIVE void kazootronRenderToneOffline(int frequencyHz, int durationSubTicks,
                                                     int sampleRateHz, int largestBufferSamples) {
    platform::web::PageSampleOutput output(platform::web::PageSampleOutput::Target::offline);
    platform::web::WebToneSink sink(output, sampleRateHz,
                                    static_cast<std::size_t>(largestBufferSamples));
    sink.play({frequencyHz, 0, durationSubTicks});
    sink.flush();
}

// Tones placed on the timeline, each three numbers (frequency in Hz, start and duration in
// sub-ticks), played through the page's own sound path into the page's offline rendering, as
// a game's tones are played live.
EMSCRIPTEN_KEEPALIVE void kazootronRenderTonesOffline(const int* tones, int count,
                                                      int sampleRateHz) {
    platform::web::PageSampleOutput output(platform::web::PageSampleOutput::Target::offline);
    platform::web::WebToneSink sink(output, sampleRateHz);
    for (int index = 0; index < count; ++index) {
        const int* tone = tones + 3 * index;
        sink.play({tone[0],
                   static_cast<platform::Nanoseconds>(tone[1]) * platform::kNanosecondsPerSubTick,
                   tone[2]});
    }
    sink.flush();
}

// Reads a recording for main to replay, before the page calls main. The empty text if it can be
// replayed; else the one line that says which file, which line and what is wrong. No bytes
// (the page could not make room for them) means a file far too large. The name, a file's or an
// address's, is shown in the messages as the terminal shows a path, its controls escaped.
EMSCRIPTEN_KEEPALIVE const char* kazootronLoadRecording(const char* name, const char* bytes,
                                                        int length) {
    const std::string recordingName = platform::printable(name);
    edition.loadMessage.clear();
    return replayLoaded(
        bytes == nullptr || length < 0
            ? platform::refuseAsTooLarge(recordingName, edition.loadMessage)
            : platform::readRecording(std::string_view(bytes, static_cast<std::size_t>(length)),
                                      recordingName, edition.loadMessage),
        recordingName);
}

// Whether the page's address is a link to a game: one that opens on that game, refused or not,
// rather than on a new one.
EMSCRIPTEN_KEEPALIVE int kazootronLinksAGame(const char* address) {
    return platform::gameCodeInLink(address).has_value() ? 1 : 0;
}

// Reads the game's code in the page's address (its #game=) for main to replay, as
// kazootronLoadRecording reads a file: the empty text if it can be replayed, else the one line
// on what is wrong, naming "the game link".
EMSCRIPTEN_KEEPALIVE const char* kazootronLoadGameLink(const char* address) {
    edition.loadMessage.clear();
    return replayLoaded(
        platform::readGameCode(platform::gameCodeInLink(address).value_or(""), edition.loadMessage),
        std::string(platform::kGameCodeName));
}

// The name of the bean in the recording loaded to replay (printable ASCII only), or "".
EMSCRIPTEN_KEEPALIVE const char* kazootronReplayedBeanName() {
    return edition.beanName.c_str();
}

// The link to the page at `pageAddress` that plays the game to share: the recording being
// replayed, else the game played so far; "" if there is none yet, or if it cannot be shared
// (kazootronGameCodeProblem says why).
EMSCRIPTEN_KEEPALIVE const char* kazootronGameLink(const char* pageAddress) {
    edition.link.clear();
    edition.codeProblem = edition.tooLongToShare;
    if (!edition.codeProblem.empty()) {
        return edition.link.c_str();
    }
    const std::string name = edition.loaded ? edition.loadedName : "the game played";
    std::optional<platform::Recording> played;
    if (!edition.loaded) {
        played = platform::readRecording(edition.recordingSoFar.text(), name, edition.codeProblem);
    }
    const platform::Recording* recording = edition.loaded ? &*edition.loaded
                                           : played       ? &*played
                                                          : nullptr;
    if (recording) {
        if (const auto code = platform::gameCodeToShare(*recording, name, edition.codeProblem)) {
            edition.link = platform::gameLink(pageAddress, *code);
        }
    }
    return edition.link.c_str();
}

// Why the last kazootronGameLink gave no link: the one line to show, or "".
EMSCRIPTEN_KEEPALIVE const char* kazootronGameCodeProblem() {
    return edition.codeProblem.c_str();
}

// The watching bar's scrubber: go to key `key` of the replay, in turn with the keys typed.
EMSCRIPTEN_KEEPALIVE void kazootronWatchGoToKey(int key) {
    platform::web::pageKeyboard().typeahead().offer(session::goToKeyRequest(key));
}

// The game played so far as a recording, for the page's download button.
EMSCRIPTEN_KEEPALIVE const char* kazootronRecordingText() {
    return edition.recordingSoFar.text().c_str();
}
}

int main() {
    platform::web::WebClock clock;
    platform::web::WebTimeOfDay timeOfDay;
    platform::web::PageSampleOutput output(platform::web::PageSampleOutput::Target::live);
    platform::web::WebToneSink sound(output, platform::web::soundSampleRateHz());
    edition.liveSound = &sound;
    platform::web::WebTerminal& terminal = platform::web::webTerminal();
    PageWatcher watcher(clock);
    session::PlayOrReplay what = session::Play{};
    if (edition.toReplay) {
        terminal.makeRoomForKeys(session::kWatcherKeys);
        what = std::move(*edition.toReplay);
        edition.toReplay.reset();
    } else {
        platform::RecordingHeader header;
        header.gameVersion = KAZOOTRON_VERSION;
        header.terminalColumns = platform::ScreenModel::kColumns;
        header.terminalRows = platform::ScreenModel::kRows;
        what = session::Play{&edition.recordingSoFar, "the game's recording", header};
    }
    HeldPageSound heldSound(sound);
    const session::Ending ending =
        edition.session.run({&terminal, &clock, &heldSound, &timeOfDay, &watcher}, what);
    edition.liveSound = nullptr;
    showOnThePage(ending);
    return 0;
}
