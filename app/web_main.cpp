// KAZOOTRON in a browser: the page calls main once the player has pressed a key or clicked on
// its start screen, so the title's tune may sound. Every game played here is recorded in
// memory, for the page's download button; a recording the page has loaded before main is
// replayed instead. The session is the terminal's own; this entry only sets up the page's
// back ends and hands the session's ending to the page.

#include <emscripten.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/recording/recording_format.h"
#include "platform/screen/screen_model.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_page.h"
#include "platform/web/web_terminal.h"
#include "platform/web/web_tone_sink.h"
#include "session/session.h"

namespace {

// What the page's calls share between them: the session, the game recorded so far, the
// line the last load of a recording gave, and the sound that the page's timer flushes while a
// game runs.
struct WebEdition {
    session::Session session;
    session::RecordingInMemory recordingSoFar;
    std::string loadMessage;
    platform::web::WebToneSink* liveSound = nullptr;
};

WebEdition edition;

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

}  // namespace

extern "C" {

// The page's tables: the code page 437 glyphs and the palette, as the terminal has them, the
// layout of a changed cell, and the largest recording the reader takes.
EMSCRIPTEN_KEEPALIVE void kazootronSendTables() {
    platform::web::sendTables();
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
// (the page could not make room for them) means a file far too large.
EMSCRIPTEN_KEEPALIVE const char* kazootronLoadRecording(const char* name, const char* bytes,
                                                        int length) {
    const std::string recordingName = name;
    edition.loadMessage.clear();
    if (bytes == nullptr || length < 0 ||
        static_cast<std::size_t>(length) > platform::kLargestRecordingBytes) {
        edition.loadMessage = session::programLine(recordingName + ": " +
                                                   std::string(platform::kTooLargeForARecording));
        return edition.loadMessage.c_str();
    }
    try {
        edition.session.replay(
            platform::parseRecording(std::string_view(bytes, static_cast<std::size_t>(length))),
            recordingName);
    } catch (const platform::RecordingFormatError& error) {
        edition.loadMessage =
            platform::recordingFaultLine(recordingName, error.lineNumber(), error.what());
    }
    return edition.loadMessage.c_str();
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
    platform::web::WebTerminal terminal;
    if (!edition.session.replaying()) {
        platform::RecordingHeader header;
        header.gameVersion = KAZOOTRON_VERSION;
        header.terminalColumns = platform::ScreenModel::kColumns;
        header.terminalRows = platform::ScreenModel::kRows;
        edition.session.recordInto(edition.recordingSoFar, "the game's recording", header);
    }
    const session::Ending ending = edition.session.run({&terminal, &clock, &sound, &timeOfDay});
    edition.liveSound = nullptr;
    showOnThePage(ending);
    return 0;
}
