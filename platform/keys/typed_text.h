#pragma once

#include <string_view>

#include "platform/keys/key.h"
#include "platform/keys/typeahead.h"

namespace platform {

// Keys that reach the game as characters and names rather than as a terminal's bytes: a key
// press, and text typed or pasted, as a browser gives them. A line break is Enter (CR LF, as a
// clipboard holds it, one Enter), a tab the Tab key, and any other character its code page 437
// key (keyForTypedCharacter) or nothing. Every key goes to the typeahead, and is lost there
// when 15 wait.
class TypedText {
  public:
    explicit TypedText(Typeahead& typeahead) : typeahead_(typeahead) {}

    struct Outcome {
        bool queued;  // the character was a key and waits for the game
        bool full;    // no more keys fit: the rest of a paste need not be looked at
    };
    Outcome type(char32_t codePoint);
    // A key that is not a character (Enter, Backspace, an arrow).
    Outcome press(Key key);
    // Text, character by character, until the typeahead is full.
    void type(std::u32string_view text);

  private:
    Outcome offer(Key key);

    Typeahead& typeahead_;
    bool afterCarriageReturn_ = false;
};

}  // namespace platform
