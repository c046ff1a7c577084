#include "platform/keys/key_reader.h"

#include <utility>

namespace platform {
namespace {

// At most this many reads of typeahead at once, so a key held down cannot keep the game reading.
constexpr int kMostTypeaheadReads = 64;

}  // namespace

KeyReader::KeyReader(KeyTable table, int escapeDelayMilliseconds)
    : decoder_(std::move(table)), escapeDelayMilliseconds_(escapeDelayMilliseconds) {}

bool KeyReader::read(KeyBytes& bytes, Typeahead& typeahead, int timeoutMilliseconds) {
    const std::optional<std::string> received = bytes.receive(timeoutMilliseconds);
    if (!received.has_value()) {
        return false;
    }
    // Every byte goes through the decoder, so that a sequence or a character under way is
    // still read right; the keys it makes that find the typeahead full are lost there.
    for (const char byte : *received) {
        decoder_.feed(static_cast<std::uint8_t>(byte));
    }
    typeahead.offerDecoded(decoder_);
    return true;
}

void KeyReader::takeInTypeahead(KeyBytes& bytes, Typeahead& typeahead) {
    // What the player typed while the game was busy has waited in the terminal. It is read in
    // now, as if it had come in as typed: the first keys fill the typeahead, as many as the
    // PC's keyboard buffer held, and the rest are lost, so that a key held through a scene
    // or a paste does not play the turns after it unseen.
    for (int reads = 0; reads < kMostTypeaheadReads && read(bytes, typeahead, 0); ++reads) {
    }
}

void KeyReader::waitForKey(KeyBytes& bytes, Typeahead& typeahead) {
    waitForKeyWithin(bytes, typeahead, [] { return -1; });
}

bool KeyReader::waitForKeyWithin(KeyBytes& bytes, Typeahead& typeahead,
                                 const std::function<int()>& millisecondsLeft) {
    // Every wait, also for the next key of a line, begins with what has come in meanwhile, so
    // that a burst of keys is held to the typeahead however the game is waiting for it.
    takeInTypeahead(bytes, typeahead);
    while (typeahead.empty()) {
        const int left = millisecondsLeft();
        if (left == 0) {
            return false;
        }
        // A lone Escape is told from the start of a sequence by the pause after it, however
        // long the caller may wait; a wait that ends sooner leaves it for the next one.
        const bool sequenceUnderWay = decoder_.waitsForEscapeDelay();
        const bool escapeDelayFirst =
            sequenceUnderWay && (left < 0 || left >= escapeDelayMilliseconds_);
        if (!read(bytes, typeahead, escapeDelayFirst ? escapeDelayMilliseconds_ : left) &&
            escapeDelayFirst) {
            decoder_.escapeDelayPassed();
            typeahead.offerDecoded(decoder_);
        }
    }
    return true;
}

}  // namespace platform
