// KAZOOTRON in a browser: the page calls main once the player has pressed a key or clicked on
// its start screen, so the title's tune may sound.

#include <emscripten.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "game/main_cycle.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/typed_key.h"
#include "platform/web/dom_keys.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_page.h"
#include "platform/web/web_terminal.h"
#include "platform/web/web_tone_sink.h"

namespace {

platform::web::WebToneSink* liveSound = nullptr;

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
}

int main() {
    platform::web::WebClock clock;
    platform::web::WebTimeOfDay timeOfDay;
    platform::web::PageSampleOutput output(platform::web::PageSampleOutput::Target::live);
    auto sound =
        std::make_unique<platform::web::WebToneSink>(output, platform::web::soundSampleRateHz());
    liveSound = sound.get();
    platform::web::WebTerminal terminal;
    platform::Console console(terminal, clock, *sound, timeOfDay);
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
    liveSound = nullptr;
    return 0;
}
