// KAZOOTRON in a browser: the page calls main once the player has pressed a key or clicked on
// its start screen, so the title's tune may sound. Every game played here is recorded in
// memory, for the page's download button; a recording the page has loaded before main is
// replayed instead.

#include <emscripten.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/main_cycle.h"
#include "platform/base/program_end.h"
#include "platform/console/console.h"
#include "platform/keys/typed_key.h"
#include "platform/recording/game_recorder.h"
#include "platform/recording/game_replayer.h"
#include "platform/recording/recording_format.h"
#include "platform/screen/screen_model.h"
#include "platform/web/dom_keys.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_page.h"
#include "platform/web/web_terminal.h"
#include "platform/web/web_tone_sink.h"

namespace {

platform::web::WebToneSink* liveSound = nullptr;

// The game played so far, in the recording format, line by line as the recorder makes them.
class RecordingInMemory : public platform::RecordingSink {
  public:
    void writeLine(std::string_view line) override { text_.append(line); }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

RecordingInMemory recordingSoFar;

// The recording to replay, when the page has loaded one, and its name for messages.
std::optional<platform::Recording> recordingToReplay;
std::string recordingName;
std::string loadMessage;

// A key as the page passes it on: its bytes, then the length from bit 16; -1 for none.
int encoded(const std::optional<platform::Key>& key) {
    if (!key) {
        return -1;
    }
    int result = static_cast<int>(key->size()) << 16;
    for (std::size_t index = 0; index < key->size() && index < 2; ++index) {
        result |= static_cast<unsigned char>((*key)[index]) << (8 * index);
    }
    return result;
}

void play(platform::Console& console) {
    try {
        game::Context context{console, {}};
        game::mainCycle(context);
    } catch (const platform::ProgramEnd&) {
        console.present();
        platform::web::reportEnded();
    } catch (const std::exception& error) {
        console.present();
        platform::web::reportFailure(error.what());
    }
}

void record(platform::web::WebTerminal& terminal, platform::Clock& clock, platform::ToneSink& sound,
            platform::TimeOfDaySource& timeOfDay) {
    platform::RecordingHeader header;
    header.gameVersion = KAZOOTRON_VERSION;
    header.terminalColumns = platform::ScreenModel::kColumns;
    header.terminalRows = platform::ScreenModel::kRows;
    platform::GameRecorder recorder(recordingSoFar, clock, header);
    platform::RecordingTerminal recordedKeys(terminal, recorder);
    platform::RecordingTimeOfDay recordedTime(timeOfDay, recorder);
    platform::Console console(recordedKeys, clock, sound, recordedTime);
    play(console);
}

// The page takes no keys from the player during a replay, so there are none to put aside.
void replay(const platform::Recording& recording, platform::web::WebTerminal& terminal,
            platform::Clock& clock, platform::ToneSink& sound) {
    platform::GameReplayer replayer(recording, clock);
    platform::ReplayTerminal replayedKeys(terminal, replayer);
    platform::ReplayTimeOfDay replayedTime(replayer);
    platform::Console console(replayedKeys, clock, sound, replayedTime);
    auto stop = [&] {
        console.present();
        const std::string line = replayer.endSummary();
        platform::web::reportReplayEnded(line.c_str());
    };
    try {
        game::Context context{console, {}};
        game::mainCycle(context);
    } catch (const platform::ProgramEnd&) {
        stop();
    } catch (const platform::RecordingEnded&) {
        stop();
    } catch (const platform::ReplayDiverged& error) {
        console.present();
        platform::web::reportFailure(
            platform::recordingFaultLine(recordingName, error.lineNumber(), error.what()).c_str());
    } catch (const std::exception& error) {
        console.present();
        platform::web::reportFailure(error.what());
    }
}

}  // namespace

extern "C" {

// The page's tables: the code page 437 glyphs and the palette, as the terminal has them.
EMSCRIPTEN_KEEPALIVE void kazootronSendTables() {
    platform::web::sendGlyphTableAndPalette();
}

// The game's key for a character the player typed or pasted.
EMSCRIPTEN_KEEPALIVE int kazootronKeyForCharacter(int codePoint) {
    return encoded(platform::keyForTypedCharacter(static_cast<char32_t>(codePoint)));
}

// The game's key for a key the browser names, such as "Enter" or "ArrowUp".
EMSCRIPTEN_KEEPALIVE int kazootronKeyForNamedKey(const char* name) {
    return encoded(platform::web::keyForNamedKey(name));
}

// The page's one-shot timer after a tone: renders what is left once the timeline goes quiet.
EMSCRIPTEN_KEEPALIVE void kazootronFlushSound() {
    if (liveSound) {
        liveSound->flush();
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

// Reads a recording for main to replay, before the page calls main. The empty text if it can be
// replayed; else the one line that says which file, which line and what is wrong. No bytes
// (the page could not make room for them) means a file far too large.
EMSCRIPTEN_KEEPALIVE const char* kazootronLoadRecording(const char* name, const char* bytes,
                                                        int length) {
    recordingName = name;
    recordingToReplay.reset();
    loadMessage.clear();
    if (bytes == nullptr || length < 0 ||
        static_cast<std::size_t>(length) > platform::kLargestRecordingBytes) {
        loadMessage =
            "kazootron: " + recordingName + ": " + std::string(platform::kTooLargeForARecording);
        return loadMessage.c_str();
    }
    try {
        recordingToReplay =
            platform::parseRecording(std::string_view(bytes, static_cast<std::size_t>(length)));
    } catch (const platform::RecordingFormatError& error) {
        loadMessage = platform::recordingFaultLine(recordingName, error.lineNumber(), error.what());
    }
    return loadMessage.c_str();
}

// The game played so far as a recording, for the page's download button.
EMSCRIPTEN_KEEPALIVE const char* kazootronRecordingText() {
    return recordingSoFar.text().c_str();
}
}

int main() {
    platform::web::WebClock clock;
    platform::web::WebTimeOfDay timeOfDay;
    platform::web::PageSampleOutput output(platform::web::PageSampleOutput::Target::live);
    auto sound =
        std::make_unique<platform::web::WebToneSink>(output, platform::web::soundSampleRateHz());
    liveSound = sound.get();
    platform::web::WebTerminal terminal;
    if (recordingToReplay) {
        replay(*recordingToReplay, terminal, clock, *sound);
    } else {
        record(terminal, clock, *sound, timeOfDay);
    }
    liveSound = nullptr;
    return 0;
}
