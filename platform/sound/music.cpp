/*
 * Turns a music string into a flat list of pitches and silences with their lengths. A single
 * left-to-right pass reads one command letter at a time, and each command consumes its own number,
 * accidental or dots before the loop goes on. Settings are written straight into the caller's
 * state, so they shape the notes after them and carry over to the next string. Bad input throws:
 * the events so far are dropped, but settings already changed stay changed.
 */
#include "platform/sound/music.h"

#include <array>
#include <cctype>
#include <optional>

#include "platform/base/program_end.h"

namespace platform {
namespace {

// Octave 6: C, C#, D, D#, E, F, F#, G, G#, A, A#, B.
constexpr std::array<int, 12> kOctaveSixHz = {4186, 4435, 4699, 4978, 5274, 5588,
                                              5920, 6272, 6645, 7040, 7459, 7902};
// Semitones of the note letters A to G from C.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

// Dividing by tempo times note length gives a note's sub-ticks: a quarter note at tempo 120 is
// 96000 / (120 * 4) = 200.
constexpr int kSubTicksPerWholeNoteAtTempoOne = 96000;

// Serves one string only, since parse() moves the events out. It holds a view and a reference, so
// text and state must outlive it.
class MusicParser {
  public:
    MusicParser(std::string_view text, MusicState& state) : text_(text), state_(state) {}

    std::vector<MusicEvent> parse() {
        while (skipBlanks()) {
            const char command = upper(text_[position_++]);
            if (command >= 'A' && command <= 'G') {
                note(command);
            } else if (command == 'O') {
                state_.octave = requireNumber(0, 6);
            } else if (command == 'L') {
                state_.defaultLength = requireNumber(1, 64);
            } else if (command == 'T') {
                state_.tempo = requireNumber(32, 255);
            } else if (command == 'P') {
                silence(withDots(lengthSubTicks(requireNumber(1, 64))));
            } else if (command == 'N') {
                numberedNote(requireNumber(0, 84));
            } else if (command == '>') {
                // Stepping past either end of the octave range stays at the end, whereas an O
                // command out of range throws.
                state_.octave = std::min(state_.octave + 1, 6);
            } else if (command == '<') {
                state_.octave = std::max(state_.octave - 1, 0);
            } else if (command == 'M') {
                mode();
            } else {
                throw IllegalFunctionCall();
            }
        }
        return std::move(events_);
    }

  private:
    // The cast matters: std::toupper is undefined for negative values, which a plain char can
    // hold.
    static char upper(char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }

    // Skips blanks; false at the end of the text.
    bool skipBlanks() {
        while (position_ < text_.size() && text_[position_] == ' ') {
            ++position_;
        }
        return position_ < text_.size();
    }

    // Blanks may come before the digits but not between them. No digit gives nullopt, which lets a
    // note fall back to the default length.
    std::optional<int> number() {
        skipBlanks();
        if (position_ >= text_.size() ||
            !std::isdigit(static_cast<unsigned char>(text_[position_]))) {
            return std::nullopt;
        }
        long value = 0;
        while (position_ < text_.size() &&
               std::isdigit(static_cast<unsigned char>(text_[position_]))) {
            value = value * 10 + (text_[position_++] - '0');
            // Checked after each digit, so a long run of digits throws before the value can
            // overflow.
            if (value > 32767) {
                throw IllegalFunctionCall();
            }
        }
        return static_cast<int>(value);
    }

    int requireNumber(int lowest, int highest) {
        const auto value = number();
        if (!value || *value < lowest || *value > highest) {
            throw IllegalFunctionCall();
        }
        return *value;
    }

    // The division drops the remainder, but even the shortest note, length 64 at tempo 255, keeps
    // 5 sub-ticks.
    int lengthSubTicks(int noteLength) const {
        return kSubTicksPerWholeNoteAtTempoOne / (state_.tempo * noteLength);
    }

    // Each dot adds half of the addition before it: 1.5 times, 1.75 times, ...
    int withDots(int subTicks) {
        // With 200 sub-ticks, one dot gives 300 and two give 350. The halving is in integers, so
        // further dots end up adding nothing.
        int addition = subTicks;
        while (skipBlanks() && text_[position_] == '.') {
            ++position_;
            addition /= 2;
            subTicks += addition;
        }
        return subTicks;
    }

    void note(char letter) {
        int semitone = kLetterSemitone[letter - 'A'];
        // An accidental must touch its letter; after a blank, the main loop would meet it as a
        // command and throw.
        if (position_ < text_.size()) {
            const char accidental = text_[position_];
            if (accidental == '#' || accidental == '+') {
                ++semitone;
                ++position_;
            } else if (accidental == '-') {
                --semitone;
                ++position_;
            }
        }
        int noteLength = state_.defaultLength;
        if (const auto given = number()) {
            if (*given < 1 || *given > 64) {
                throw IllegalFunctionCall();
            }
            noteLength = *given;
        }
        int octave = state_.octave;
        // C flat becomes the B an octave lower, and B sharp the C an octave higher. Only this note
        // moves; the octave in the state stays.
        if (semitone < 0) {
            semitone += 12;
            --octave;
        } else if (semitone > 11) {
            semitone -= 12;
            ++octave;
        }
        if (octave < 0 || octave > 6) {
            throw IllegalFunctionCall();
        }
        sound(noteFrequencyHz(octave, semitone), withDots(lengthSubTicks(noteLength)));
    }

    void numberedNote(int noteNumber) {
        // Dots are read before the test for zero, so that N0 can be a dotted rest.
        const int subTicks = withDots(lengthSubTicks(state_.defaultLength));
        if (noteNumber == 0) {
            silence(subTicks);
            return;
        }
        // Notes count from 1: N1 is C in octave 0, and N84 is B in octave 6.
        sound(noteFrequencyHz((noteNumber - 1) / 12, (noteNumber - 1) % 12), subTicks);
    }

    void mode() {
        if (position_ >= text_.size()) {
            throw IllegalFunctionCall();
        }
        // The letter must follow M directly, as a blank lands in the default case. Foreground is
        // only recorded here and does not alter the events.
        switch (upper(text_[position_++])) {
            case 'F':
                state_.foreground = true;
                break;
            case 'B':
                state_.foreground = false;
                break;
            case 'N':
                state_.articulation = MusicState::Articulation::normal;
                break;
            case 'L':
                state_.articulation = MusicState::Articulation::legato;
                break;
            case 'S':
                state_.articulation = MusicState::Articulation::staccato;
                break;
            default:
                throw IllegalFunctionCall();
        }
    }

    void sound(int frequencyHz, int subTicks) {
        // The note sounds for its articulation's share of its length and is silent for the
        // length shifted right as far; the two parts need not add up to the whole length.
        int soundingSubTicks = subTicks;
        int restSubTicks = 0;
        switch (state_.articulation) {
            case MusicState::Articulation::normal:
                // 200 sub-ticks become 175 sounding and 25 silent; 5 become 4 and 0.
                soundingSubTicks = (subTicks * 7) >> 3;
                restSubTicks = subTicks >> 3;
                break;
            case MusicState::Articulation::staccato:
                soundingSubTicks = (subTicks * 3) >> 2;
                restSubTicks = subTicks >> 2;
                break;
            case MusicState::Articulation::legato:
                break;
        }
        emit(frequencyHz, soundingSubTicks);
        emit(0, restSubTicks);
    }

    // A rest keeps its full length, whatever the articulation.
    void silence(int subTicks) { emit(0, subTicks); }

    void emit(int frequencyHz, int subTicks) {
        // Drops empty stretches, such as the rest after a legato note.
        if (subTicks > 0) {
            events_.push_back({frequencyHz, subTicks});
        }
    }

    std::string_view text_;
    MusicState& state_;
    std::size_t position_ = 0;
    std::vector<MusicEvent> events_;
};

}  // namespace

// Needs an octave of 0 to 6 and a semitone of 0 to 11, neither checked here. C in octave 4 is 4186
// >> 2 = 1046, plus the last bit shifted out, 1, which makes 1047.
int noteFrequencyHz(int octave, int semitone) {
    const int shift = 6 - octave;
    const int base = kOctaveSixHz[semitone];
    // Octave 6 returns early because the shift by (shift - 1) below would be negative, which is
    // undefined.
    if (shift == 0) {
        return base;
    }
    const int lastBitShiftedOut = (base >> (shift - 1)) & 1;
    return (base >> shift) + lastBitShiftedOut;
}

std::vector<MusicEvent> parseMusic(std::string_view text, MusicState& state) {
    return MusicParser(text, state).parse();
}

}  // namespace platform
