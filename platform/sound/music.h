#pragma once

#include <string_view>
#include <vector>

namespace platform {

// What a music string leaves behind for the next one.
struct MusicState {
    enum class Articulation { normal, legato, staccato };

    int octave = 4;         // 0-6
    int defaultLength = 4;  // 1-64: 1 a whole note, 4 a quarter
    int tempo = 120;        // quarter notes per minute, 32-255
    Articulation articulation = Articulation::normal;
    bool foreground = true;  // false: the tune plays on while the game goes on
};

// One stretch of the tune: a pitch (0 for silence) held for a number of sub-ticks.
struct MusicEvent {
    int frequencyHz = 0;
    int durationSubTicks = 0;

    bool operator==(const MusicEvent&) const = default;
};

// Turns a music string into the tones it plays, updating the music state as it goes. Syntax
// the notation does not allow, or a value out of range, is an "Illegal function call".
std::vector<MusicEvent> parseMusic(std::string_view text, MusicState& state);

// The pitch of a note in an octave: its octave-6 frequency shifted right by (6 - octave) bits,
// rounded by the last bit shifted out. Semitone 0 is C, 11 is B.
int noteFrequencyHz(int octave, int semitone);

}  // namespace platform
