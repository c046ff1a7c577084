// Music strings on arbitrary bytes. Every string either plays or is refused with an "Illegal
// function call"; whatever it does, the tones it makes must be ones the speaker can sound and
// the music state it leaves must be one the next tune can start from.
//
// The input is split at newlines into tunes played one after another, so that a state left by
// one tune (octave, length, tempo, articulation) is what the next one starts from.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/base/program_end.h"
#include "platform/sound/music.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void checkState(const platform::MusicState& state) {
    require(state.octave >= 0 && state.octave <= 6, "octave 0-6");
    require(state.defaultLength >= 1 && state.defaultLength <= 64, "default length 1-64");
    require(state.tempo >= 32 && state.tempo <= 255, "tempo 32-255");
}

void checkEvents(const std::vector<platform::MusicEvent>& events) {
    for (const platform::MusicEvent& event : events) {
        require(event.durationSubTicks > 0, "every event lasts at least one sub-tick");
        // The longest note, a whole note at tempo 32 with any number of dots, stays below
        // twice 3000 sub-ticks.
        require(event.durationSubTicks < 6000, "no event longer than a dotted whole note");
        require(event.frequencyHz == 0 || (event.frequencyHz >= 37 && event.frequencyHz <= 32767),
                "a frequency is silence or 37-32767 Hz");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    platform::MusicState state;
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) {
            end = input.size();
        }
        try {
            checkEvents(platform::parseMusic(input.substr(start, end - start), state));
        } catch (const platform::IllegalFunctionCall&) {
            // A refused tune is an accepted outcome; the state must still be usable.
        }
        checkState(state);
        start = end + 1;
    }
    return 0;
}
