#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/keys/key.h"

namespace platform {

// A terminal's own special keys: each byte sequence its description names, with the key it is.
using KeyTable = std::vector<std::pair<std::string, Key>>;

// Turns the bytes a terminal sends into the game's keys. Characters arrive as UTF-8 and become
// their code page 437 codes (keyForTypedCharacter); control bytes are control keys. A sequence
// the terminal's key table names is that key; any other escape sequence is read by its
// ECMA-48 form (CSI and SS3 up to their final byte, OSC, DCS, SOS, PM and APC up to BEL or ST,
// Escape and one character for Alt) and swallowed whole, as one special key or none. Nothing
// typed is ever passed on as a sequence the terminal could act on.
class KeyDecoder {
  public:
    KeyDecoder() = default;
    explicit KeyDecoder(KeyTable table);

    void feed(std::uint8_t byte);
    // The terminal sent nothing more within its escape delay: an escape sequence under way
    // ends here (a lone Escape was the Escape key). A character whose UTF-8 bytes are still
    // coming keeps waiting for them, however slow the line.
    void escapeDelayPassed();
    // An escape sequence is under way, so a pause would end it.
    bool waitsForEscapeDelay() const;
    // Anything under way: an escape sequence or part of a character.
    bool hasPending() const { return state_ != State::ground; }

    // The keys decoded so far and not yet taken (a Typeahead takes them as they come).
    bool hasKey() const { return !keys_.empty(); }
    Key takeKey();

  private:
    enum class State {
        ground,
        tableSequence,  // bytes since Escape that begin one of the table's sequences
        escape,
        controlSequence,
        singleShift,
        commandString,
        commandStringEscape,
        utf8,
    };

    void feedGround(std::uint8_t byte);
    void feedEscape(std::uint8_t byte);
    void matchTable();
    void readSequenceByItsForm();
    void finishControlSequence(std::uint8_t finalByte);
    void finishUtf8();

    KeyTable table_;
    State state_ = State::ground;
    std::string sequence_;  // the table sequence under way, Escape first
    std::string parameters_;
    char32_t codePoint_ = 0;
    int continuationBytesLeft_ = 0;
    char32_t smallestAllowed_ = 0;
    bool altHeld_ = false;  // the character under way came after an Escape
    std::deque<Key> keys_;
};

}  // namespace platform
